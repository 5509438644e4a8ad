#include "engine/render/WorldMatrix.h"

#include "engine/core/Transform.h"

namespace hunt {

Matrix4 worldMatrix(const Transform& t) {
    Matrix4 local = Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? worldMatrix(*t.parent()) * local : local;
}

}  // namespace hunt
