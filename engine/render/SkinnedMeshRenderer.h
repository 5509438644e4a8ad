#pragma once
#include <memory>
#include <vector>

#include "engine/render/MeshAsset.h"
#include "engine/render/Renderer.h"

namespace hunt {

class Transform;

// A renderer that carries its own mesh ("sharedMesh"); the same material rules as MeshRenderer.
//
// A skinned mesh (one with bone weights and bind poses) is posed by bones that are ordinary
// transforms: the objects named like the mesh's bones below this object's parent (the model's
// root), found on first use. Colliders, markers and effects can sit under a bone and follow it.
// Clip animation moves the bones; drawing turns their poses into the skin matrices the GL back
// end skins the vertices with. A mesh without bone weights is drawn rigidly with the object.
class SkinnedMeshRenderer : public Renderer {
    HUNT_COMPONENT(SkinnedMeshRenderer)
public:
    static constexpr int kMaxBones = 64;

    MeshAsset* sharedMesh() const { return mesh_.get(); }
    void setSharedMesh(MeshAsset* m);
    const MeshAsset* drawnMesh() const override { return mesh_.get(); }

    // The bone transforms in the mesh's bone order; empty until bound or when a bone is missing
    // (logged once, naming the bone; the mesh is then drawn unposed).
    const std::vector<Transform*>& bones();
    // Skin matrices (mesh space at rest to this object's space now), one per bone; null for a
    // rigid mesh. Updated in place: no allocation after the first call.
    std::shared_ptr<const std::vector<Matrix4>> skinPalette() override;
    // The posed mesh on the CPU (positions and normals in this object's space), for tests and
    // for anything that needs the drawn shape without a GPU.
    void bakeMesh(Mesh& out);

    static void describe(TypeBuilder<SkinnedMeshRenderer>& t);

private:
    bool bind();

    Ref<MeshAsset> mesh_;
    const Mesh* boundMesh_ = nullptr;
    bool bindFailed_ = false;
    std::vector<Transform*> bones_;
    std::vector<int> boneParents_;  // index into bones_, or -1 when the parent is not a bone
    std::vector<Ref<Transform>> boneRefs_;
    std::vector<Matrix4> world_;  // bones in this object's space
    std::shared_ptr<std::vector<Matrix4>> palette_;
};

}  // namespace hunt
