/*
 * Builds a transform's world matrix by recursing up its parents, and tests whether a matrix leaves
 * the vertical upright under one uniform scale.
 */
#include "engine/render/WorldMatrix.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace hunt {

Matrix4 worldMatrix(const Transform& t) {
    Matrix4 local = Matrix4::trs(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? worldMatrix(*t.parent()) * local : local;
}

bool keepsLevel(const Matrix4& m, float* scale) {
    const float s = m.at(1, 1);
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(s > 0)) return false;
    const Vector3 ax{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, az{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    // Tolerances grow with the scale; the dot product of two axes of length s grows with its
    // square, hence tolerance * s below.
    const float tolerance = 1e-4f * s;
    const bool level = std::abs(ax.y) <= tolerance && std::abs(az.y) <= tolerance && std::abs(m.at(0, 1)) <= tolerance &&
                       std::abs(m.at(2, 1)) <= tolerance && std::abs(ax.magnitude() - s) <= tolerance &&
                       std::abs(az.magnitude() - s) <= tolerance && std::abs(Vector3::dot(ax, az)) <= tolerance * s;
    if (level && scale) *scale = s;
    return level;
}

}  // namespace hunt
