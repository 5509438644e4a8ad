#pragma once
#include <string_view>

namespace hunt {

class Engine;
class GameObject;
class ModelAsset;
class Transform;

// Builds a model's object tree in the engine's active scene: one object per node with its local
// pose (bones are ordinary child transforms), a SkinnedMeshRenderer where a skinned mesh is drawn
// (MeshFilter and MeshRenderer for a rigid one), and on the root an Animation holding every clip
// of the model, `defaultClip` (when the model has it) played on enable.
class ModelInstance {
public:
    static GameObject* create(Engine& engine, const ModelAsset& model, Transform* parent = nullptr,
                              std::string_view defaultClip = "Idle");
};

}  // namespace hunt
