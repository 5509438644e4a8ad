#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/MeshAsset.h"

namespace hunt {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
    HUNT_COMPONENT(MeshFilter)
public:
    MeshAsset* mesh() const { return mesh_.get(); }
    void setMesh(MeshAsset* m) { mesh_ = Ref<MeshAsset>(m); }
    MeshAsset* sharedMesh() const { return mesh(); }
    void setSharedMesh(MeshAsset* m) { setMesh(m); }
    static void describe(TypeBuilder<MeshFilter>& t);

private:
    Ref<MeshAsset> mesh_;
};

}  // namespace hunt
