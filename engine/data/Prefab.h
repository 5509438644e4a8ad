#pragma once
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace hunt {

class GameObject;

// A template: a hierarchy kept outside every running scene. Its own objects never run; copies are
// made with Engine::instantiate(*prefab->root(), ...).
class Prefab : public Asset {
    HUNT_ASSET("Prefab")
public:
    explicit Prefab(std::unique_ptr<Scene> holder);
    ~Prefab() override;
    GameObject* root() const { return root_; }
    Scene& holder() { return *holder_; }

private:
    std::unique_ptr<Scene> holder_;
    GameObject* root_ = nullptr;
};

}  // namespace hunt
