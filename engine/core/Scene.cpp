/*
 * Owns a scene's game objects in one flat list, while the transforms hold the hierarchy. Roots and
 * paths are found by walking the list and asking each transform for its parent. Removal keeps the
 * order of the rest, and freeing runs from the back, so children usually go before their parents.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"

namespace hunt {

Scene::Scene(std::string name, bool running) : name_(std::move(name)), running_(running) {}

Scene::~Scene() { clearInternal(); }

// Popping one at a time fixes the order of destruction, which vector::clear() does not specify.
void Scene::clearInternal() {
    // Newest first: children usually come after their parents.
    while (!objects_.empty()) objects_.pop_back();
}

GameObject* Scene::createObjectInternal(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform()->setParent(parent, false);
    return raw;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::findByPath(std::string_view path) const {
    if (path.empty() || path.back() == '/' || path.front() == '/') return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->transform()->parent() || o->name() != first) continue;
        if (slash == std::string_view::npos) return o.get();
        // A root that lacks the rest of the path does not end the search: with two roots named
        // "Canvas", the second can still match "Canvas/Hud".
        if (Transform* t = o->transform()->find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Gathers the root and its descendants through the transforms, then hands over their ownership.
// Their scene pointers stay as they were until adoptInternal() sets them, and a link from the root
// to a parent outside the group is not cut here.
std::vector<std::unique_ptr<GameObject>> Scene::releaseHierarchyInternal(GameObject* root) {
    std::unordered_set<GameObject*> members;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        members.insert(t->gameObject());
        for (Transform* c : t->children()) stack.push_back(c);
    }
    std::vector<std::unique_ptr<GameObject>> out;
    // The stable partition keeps the relative order on both sides, so a parent listed before its
    // children still is after adoption.
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [&](const auto& o) { return !members.count(o.get()); });
    for (auto it = keep; it != objects_.end(); ++it) out.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    return out;
}

void Scene::adoptInternal(std::vector<std::unique_ptr<GameObject>> objects) {
    for (auto& o : objects) {
        o->setSceneInternal(this);
        objects_.push_back(std::move(o));
    }
}

void Scene::eraseInternal(const std::vector<GameObject*>& dead) {
    if (dead.empty()) return;
    std::unordered_set<GameObject*> set(dead.begin(), dead.end());
    // The doomed objects leave objects_ before the first destructor runs, so the scene's list
    // holds only survivors by then.
    std::vector<std::unique_ptr<GameObject>> doomed;
    auto keep = std::stable_partition(objects_.begin(), objects_.end(),
                                      [&](const auto& o) { return !set.count(o.get()); });
    for (auto it = keep; it != objects_.end(); ++it) doomed.push_back(std::move(*it));
    objects_.erase(keep, objects_.end());
    // Free children before parents.
    while (!doomed.empty()) doomed.pop_back();
}

}  // namespace hunt
