/*
 * Looks the filter up afresh on each call, so a newly set mesh is returned at once; null without a
 * filter.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"

namespace hunt {

const MeshAsset* MeshRenderer::drawnMesh() const {
    const MeshFilter* f = getComponent<MeshFilter>();
    return f ? f->mesh() : nullptr;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) { t.inherit<Renderer>(); }

}  // namespace hunt
