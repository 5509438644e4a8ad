#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace hunt {

class GameObject;
class Transform;
class Engine;
template <class C>
class TypeBuilder;
template <class T>
TypeInfo makeTypeInfo(const char* name);

// Declares a component class to the engine: its type description (from its static
// `describe(TypeBuilder<T>&)`, when it has one) and its name in scene files.
#define HUNT_COMPONENT(T)                                                           \
public:                                                                             \
    static const ::hunt::TypeInfo& staticType() {                                   \
        static const ::hunt::TypeInfo info = ::hunt::makeTypeInfo<T>(#T);           \
        return info;                                                                \
    }                                                                               \
    const ::hunt::TypeInfo* typeInfo() const override { return &staticType(); }     \
                                                                                    \
private:

// A unit of behaviour attached to a game object. The engine calls the hooks at fixed moments:
// awake when the object is created or first activated, onEnable, start once before the first
// fixedUpdate or update, fixedUpdate every physics step, update every frame, lateUpdate after all
// updates, onTriggerEnter when a trigger is entered, onBecameVisible and onBecameInvisible when
// what the object draws comes into or goes out of every camera's view, onDisable, onDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    virtual const TypeInfo* typeInfo() const = 0;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy of a running scene.
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;

    // Routines: run now up to the first wait, then resumed by the engine. Stopped when the object
    // is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    // Starts the operation of that name, which must return a Routine. False when there is none.
    bool startRoutine(std::string_view operation, const Value& arg = {});
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Delayed calls of this component's named operations, in game time.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;

    // Calls this component's named operation; false when it has none.
    bool call(std::string_view operation, const Value& arg = {});

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Component* /*other collider*/) {}
    // Called by the drawing after a frame is drawn, once per change: onBecameVisible when a
    // renderer on this object or below it is drawn by some camera after none was, onBecameInvisible
    // when none of them is drawn by any camera any more. Never without drawing (headless).
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Engine bookkeeping.
    struct State {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // onEnable ran and onDisable has not
        bool destroying = false;
        int slot[4] = {-1, -1, -1, -1};  // indexes in the engine's fixedUpdate, update, lateUpdate
                                         // and visibility-listener lists
        bool running = false;        // started, enabled and in the lists
        bool pendingStart = false;
        bool destroyPending = false;  // destroyed at the end of this frame: gets no first-frame call
        uint64_t calledInPass[3] = {0, 0, 0};  // the engine's dispatch run that last called each hook
        bool seenByCamera = false;  // onBecameVisible was the last of the two called
    };
    State& engineState() { return state_; }
    const State& engineState() const { return state_; }
    void setEnabledInternal(bool enabled) { enabled_ = enabled; }

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    State state_;
};

}  // namespace hunt

#include "engine/core/TypeBuilder.h"
