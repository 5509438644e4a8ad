#pragma once
#include "engine/render/Renderer.h"

namespace hunt {

// Draws the mesh of the MeshFilter on the same object with its materials.
class MeshRenderer : public Renderer {
    HUNT_COMPONENT(MeshRenderer)
public:
    const MeshAsset* drawnMesh() const override;
    static void describe(TypeBuilder<MeshRenderer>& t);
};

}  // namespace hunt
