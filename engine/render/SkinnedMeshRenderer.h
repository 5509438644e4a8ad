#pragma once
#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

namespace hunt {

// A renderer that carries its own mesh ("sharedMesh"); the same material rules as MeshRenderer.
// Poses come from the object's child transforms, so the mesh is drawn rigidly with the object.
class SkinnedMeshRenderer : public Renderer {
    HUNT_COMPONENT(SkinnedMeshRenderer)
public:
    MeshAsset* sharedMesh() const { return mesh_.get(); }
    void setSharedMesh(MeshAsset* m) { mesh_ = Ref<MeshAsset>(m); }
    const MeshAsset* drawnMesh() const override { return mesh_.get(); }
    static void describe(TypeBuilder<SkinnedMeshRenderer>& t);

private:
    Ref<MeshAsset> mesh_;
};

}  // namespace hunt
