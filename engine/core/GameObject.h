#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace hunt {

class Scene;
class Transform;

// An object of a scene: name, tag, layer, active flag, a transform and components.
class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // clamped to 0..31

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    template <class T>
    T* addComponent();
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInParent() const;  // self first, then parents
    template <class T>
    std::vector<T*> getComponentsInParent() const;  // self first, then parents
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;  // self first, depth first
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    Component* getComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Named messages: call the operation of that name on every component that has one.
    // Returns whether any component received it.
    bool sendMessage(std::string_view operation, const Value& arg = {});
    bool sendMessageUpwards(std::string_view operation, const Value& arg = {});
    bool broadcastMessage(std::string_view operation, const Value& arg = {});

    // Path from the scene root, "Canvas/Hud/Timer".
    std::string path() const;

    // Goes up whenever any object anywhere gains or loses a component (or one starts being
    // destroyed) or changes parent: what getComponentInParent answers can only change with it,
    // so a caller may keep an answer for as long as this stays the same.
    static uint64_t structureVersion();
    static void structureChanged();

    // Engine internals: made only through Scene::createObject.
    explicit GameObject(Scene* scene, std::string name);
    void setSceneInternal(Scene* scene) { scene_ = scene; }
    void removeComponentInternal(Component* c);
    // No lifecycle calls: for loaders and copies that are not running yet.
    void setActiveInternal(bool active) { activeSelf_ = active; }
    // Set once the object's destruction has begun.
    void setDestroyingInternal() { destroying_ = true; }
    bool destroyingInternal() const { return destroying_; }
    Component* addComponentInternal(std::unique_ptr<Component> component);

private:
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};


template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState().destroying) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->engineState().destroying) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInParent() const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->parent())
        for (T* c : t->gameObject()->getComponents<T>()) out.push_back(c);
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* c : getComponents<T>()) out.push_back(c);
    for (Transform* child : transform_->children())
        child->gameObject()->collectInChildren(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* child : transform_->children())
        if (T* c = child->gameObject()->getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}

}  // namespace hunt
