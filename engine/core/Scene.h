#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class GameObject;
class Transform;

// A set of game objects. The engine runs the objects of running scenes only; a scene that is not
// running (a template's holder, a scene still loading) is inert.
class Scene {
public:
    Scene(std::string name, bool running);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& path() const { return path_; }
    void setPath(std::string p) { path_ = std::move(p); }
    int buildIndex() const { return buildIndex_; }
    void setBuildIndex(int i) { buildIndex_ = i; }
    bool running() const { return running_; }
    void setRunningInternal(bool r) { running_ = r; }

    // Makes an object with no lifecycle calls; the engine's createObject runs them.
    GameObject* createObjectInternal(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }
    // "Canvas/Hud/Timer", inactive objects included; the first segment names a root object.
    GameObject* findByPath(std::string_view path) const;

    // Moves an object (with its children) out of or into this scene.
    std::vector<std::unique_ptr<GameObject>> releaseHierarchyInternal(GameObject* root);
    void adoptInternal(std::vector<std::unique_ptr<GameObject>> objects);
    // Frees objects already detached and marked for destruction.
    void eraseInternal(const std::vector<GameObject*>& dead);
    void clearInternal();

private:
    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    bool running_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace hunt
