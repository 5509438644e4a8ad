#include "engine/render/SkinnedMeshRenderer.h"

namespace hunt {

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.inherit<Renderer>().field("sharedMesh", &SkinnedMeshRenderer::mesh_);
}

}  // namespace hunt
