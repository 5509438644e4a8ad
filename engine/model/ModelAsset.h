#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/TextureAsset.h"

namespace hunt {

// One node of a model: a named transform, and the meshes drawn there (each with its material).
struct ModelNode {
    std::string name;
    int parent = -1;  // index of the parent node; only node 0, the model's root, has none
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    struct Part {
        int mesh = -1;      // into ModelAsset::meshes
        int material = -1;  // into ModelAsset::materials, -1 for the default look
    };
    std::vector<Part> parts;
};

// A model read from a glTF 2.0 file (assets/models/<name>.glb): its node tree (parents before
// children, in the engine's left-handed space), meshes (skinned ones carry bone weights, bone
// names and bind poses), materials with their base-colour textures, and clips whose curves name
// nodes by their path below the root ("root/pelvis/spine").
class ModelAsset : public Asset {
    HUNT_ASSET("Model")
public:
    std::vector<ModelNode> nodes;
    std::vector<std::unique_ptr<MeshAsset>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<TextureAsset>> textures;
    std::vector<std::unique_ptr<AnimationClip>> clips;

    // The path of a node below the root ("" for the root itself).
    std::string pathOf(int node) const;
    AnimationClip* clip(std::string_view name) const;  // null when there is none
    size_t triangleCount() const;
};

}  // namespace hunt
