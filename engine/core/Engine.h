#pragma once
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Invoker.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hunt {

class GameObject;
class Component;
class Transform;
class AssetRegistry;

// Thrown when the engine is used out of turn: a second engine made while one is running, or a call
// that needs the running engine when there is none.
class EngineError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The one engine object: clock, scenes, objects' lifecycle, routines, delayed calls, systems.
// Everything runs on the thread that calls frame().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; throws EngineError when there is none.
    static Engine& current();
    static Engine* currentOrNull();

    // One frame with this much real time passed (capped at 1/3 s).
    void frame(float realDeltaTime);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RandomGenerator& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    Invoker& invoker() { return invoker_; }
    SceneManager& scenes() { return *scenes_; }
    AssetRegistry& assets() { return *assets_; }

    EngineSystem* addSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // Objects.
    Scene* activeScene() const;
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A copy of `original` (a template's root or any object), active, with its creation calls
    // run at once when it lands in a running scene.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame in which `delay` seconds of game time have passed.
    void destroy(Object* target, float delay = 0);
    // At once: tests and scene unloads.
    void destroyImmediate(Object* target);
    void dontDestroyOnLoad(GameObject* obj);
    Scene& persistentScene() { return *persistent_; }

    // Searches over running scenes. find() takes a name or a path "Canvas/Hud"; only active objects.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    Component* findObjectOfType(const TypeInfo& type) const;
    template <class T>
    T* findObjectOfType() const;
    template <class T>
    std::vector<T*> findObjectsOfType() const;
    std::vector<Scene*> runningScenes() const;

    // Lifecycle, called by GameObject and Component.
    void objectActivated(GameObject* root);
    void objectDeactivating(GameObject* root);
    void componentEnabled(Component* c);
    void componentDisabled(Component* c);
    void componentAdded(Component* c);
    // Runs awake and onEnable for every active object of a scene that has just started running.
    void startScene(Scene& scene);
    // onDisable and onDestroy for every object of a scene, then frees them.
    void unloadScene(Scene& scene);

    size_t behaviourCount() const;
    // Running components that override onBecameVisible or onBecameInvisible, for the drawing to
    // call; an entry is null while a removed one waits for the end of the frame.
    const std::vector<Component*>& visibilityListeners() const { return behaviours_[VisibilityList]; }

private:
    enum Hook { FixedHook, UpdateHook, LateHook, VisibilityList };
    void flushStarts();
    void addBehaviour(Component* c);
    void removeBehaviour(Component* c);
    void compactBehaviours();
    template <void (Component::*Fn)()>
    void dispatch(Hook hook);
    void processDestroys(bool all);
    void destroyNow(Object* target);
    // The one way components leave the running: disable, then destroy calls (see Engine.cpp).
    void tearDown(std::span<ObjectRef> comps);
    void collectActive(GameObject* root, std::vector<GameObject*>& out) const;
    void runAwakeAndEnable(const std::vector<GameObject*>& objects);

    TimeState time_;
    RandomGenerator random_;
    RoutineScheduler routines_;
    Invoker invoker_;
    std::unique_ptr<AssetRegistry> assets_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<Component*> behaviours_[4];
    // Refs: a component may be destroyed while it waits for its first-frame call.
    std::vector<ObjectRef> pendingStart_;
    std::vector<ObjectRef> startScratch_;
    std::vector<ObjectRef> deferredStart_;
    bool behavioursDirty_ = false;
    // Counts the runs of dispatch, so a component re-listed during one run is not called twice.
    uint64_t dispatchPass_ = 0;
    double fixedAccumulator_ = 0;

    struct PendingDestroy {
        ObjectRef target;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> destroyScratch_;

    // Lists for walking an object that is switched on or off, kept from one walk to the next so
    // that showing a panel again allocates nothing. A walk may start another from a callback:
    // each takes its own list from the spare ones and gives it back.
    template <class T>
    struct SpareLists {
        std::vector<std::vector<T>> spare;
        std::vector<T> take();
        void give(std::vector<T>&& list);
    };
    SpareLists<GameObject*> objectLists_;
    SpareLists<Component*> componentLists_;
    SpareLists<ObjectRef> refLists_;
};

template <class T>
T* Engine::findObjectOfType() const {
    return static_cast<T*>(findObjectOfType(T::staticType()));
}

}  // namespace hunt

#include "engine/core/GameObject.h"

namespace hunt {

template <class T>
std::vector<T*> Engine::findObjectsOfType() const {
    std::vector<T*> out;
    for (Scene* s : runningScenes())
        for (const auto& o : s->objects())
            if (o->activeInHierarchy())
                for (T* c : o->template getComponents<T>()) out.push_back(c);
    return out;
}

}  // namespace hunt
