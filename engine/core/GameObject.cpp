/*
 * Implements scene objects that own their components, the transform included, and pass named
 * messages along the transform hierarchy. Attaching or removing a component raises one global
 * counter, which tells callers when a cached lookup may be stale. Messages skip inactive objects.
 * Since a receiver may change the scene, delivery to components and children walks copied lists of
 * ObjectRef handles, and each handle is tested before use.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace hunt {

namespace {
uint64_t g_structureVersion = 0;  // the main thread's alone, as everything of the engine
}  // namespace

uint64_t GameObject::structureVersion() { return g_structureVersion; }
void GameObject::structureChanged() { ++g_structureVersion; }

// The transform is the first component, so the destructor, which pops from the back, drops it
// last. The raw pointer is taken before ownership moves into the list.
GameObject::GameObject(Scene* scene, std::string name) : scene_(scene) {
    name_ = std::move(name);
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Cached answers may point at components about to go, so the counter rises first.
    structureChanged();
    // Components go in reverse order; the transform last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    Engine* engine = Engine::currentOrNull();
    // A root counts as having an active parent. Under an inactive parent the effective state does
    // not change, so the engine is not told.
    const bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    if (!active) {
        // Told before the flag clears, so the engine still sees the object as active; activation
        // is the reverse, with the flag set first.
        if (engine && parentActive) engine->objectDeactivating(this);
        activeSelf_ = false;
    } else {
        activeSelf_ = true;
        if (engine && parentActive) engine->objectActivated(this);
    }
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    structureChanged();
    // Comes last, when the component already has its owner and is in the list.
    // addComponentInternal leaves this step out.
    if (Engine* e = Engine::currentOrNull()) e->componentAdded(c);
    return c;
}

Component* GameObject::addComponentInternal(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    structureChanged();
    return c;
}

void GameObject::removeComponentInternal(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const auto& p) { return p.get() == c; });
    // Erasing destroys the component, so c dangles afterwards.
    if (it != components_.end()) components_.erase(it);
    structureChanged();
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->engineState().destroying && type.isInstance && type.isInstance(c.get()))
            return c.get();
    return nullptr;
}

namespace {
bool deliver(GameObject* o, std::string_view operation, const Value& arg) {
    bool any = false;
    // Copy the list: a receiver may add or remove components.
    std::vector<ObjectRef> comps;
    for (const auto& c : o->components()) comps.emplace_back(c.get());
    for (ObjectRef& r : comps) {
        auto* c = static_cast<Component*>(r.get());
        // Skips a component that an earlier receiver destroyed or began destroying; one added
        // during delivery is not in the copy and misses this message.
        if (!c || c->engineState().destroying) continue;
        if (c->call(operation, arg)) any = true;
    }
    return any;
}
}  // namespace

bool GameObject::sendMessage(std::string_view operation, const Value& arg) {
    if (!activeInHierarchy()) return false;
    return deliver(this, operation, arg);
}

bool GameObject::sendMessageUpwards(std::string_view operation, const Value& arg) {
    bool any = false;
    ObjectRef self(this);
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        // Activity is tested at each level, so an inactive object can still pass the message to an
        // active ancestor.
        if (o->activeInHierarchy() && deliver(o, operation, arg)) any = true;
        // Stops if the starting object is gone, before the next parent is read from a transform
        // that may have gone with it.
        if (!self) break;
    }
    return any;
}

bool GameObject::broadcastMessage(std::string_view operation, const Value& arg) {
    if (!activeInHierarchy()) return false;
    bool any = deliver(this, operation, arg);
    std::vector<ObjectRef> children;
    for (Transform* c : transform_->children()) children.emplace_back(c->gameObject());
    for (ObjectRef& r : children)
        if (auto* o = static_cast<GameObject*>(r.get()); o && o->broadcastMessage(operation, arg))
            any = true;
    return any;
}

std::string GameObject::path() const {
    std::string p = name_;
    // Prepends each ancestor: "Timer", then "Hud/Timer", then "Canvas/Hud/Timer".
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
    return p;
}

}  // namespace hunt
