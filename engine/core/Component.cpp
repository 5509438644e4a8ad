/*
 * Connects a component to the engine services that act for it. Enabling goes to the engine's
 * lifecycle code, routines to its routine runner and delayed calls to its invoker, while named
 * operations are looked up in the component's type description. The component must be attached to
 * a game object before most of these calls, because they read gameObject_ unchecked.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {

Component::~Component() {
    // A component may be freed when no engine is current, so this must not use current(), which
    // throws. Otherwise its routines and delayed calls are dropped with it.
    if (Engine* e = Engine::currentOrNull()) {
        e->routines().stopAll(this);
        e->invoker().cancel(this);
    }
}

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }

void Component::setEnabled(bool enabled) {
    // Setting the same value again does nothing, so onEnable and onDisable follow real changes
    // only.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    if (enabled)
        e->componentEnabled(this);
    else
        e->componentDisabled(this);
}

bool Component::isActiveAndEnabled() const {
    // enabledCalled is true only from onEnable to onDisable, so a component whose flag is set but
    // which the engine has not enabled yet reports false.
    return enabled_ && state_.enabledCalled && gameObject_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy() || state_.destroying) {
        Log::warning("routine not started: '" + gameObject_->name() + "' is inactive");
        return 0;
    }
    return Engine::current().routines().start(this, std::move(routine));
}

bool Component::startRoutine(std::string_view operation, const Value& arg) {
    const OperationInfo* op = typeInfo()->findOperation(operation);
    if (!op || !op->routine) {
        Log::error("no routine '" + std::string(operation) + "' on " + typeInfo()->name);
        return false;
    }
    Routine r = op->call(static_cast<Component*>(this), arg);
    // The result is ignored: on an inactive object the routine is refused with a warning, yet this
    // still returns true because the operation exists.
    startRoutine(std::move(r));
    return true;
}

void Component::stopRoutine(RoutineId id) { Engine::current().routines().stop(id); }
void Component::stopAllRoutines() { Engine::current().routines().stopAll(this); }

void Component::invoke(std::string_view operation, float delay) {
    invokeRepeating(operation, delay, -1.f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
    const OperationInfo* op = typeInfo()->findOperation(operation);
    if (!op) {
        Log::error("invoke: no operation '" + std::string(operation) + "' on " + typeInfo()->name);
        return;
    }
    Engine& e = Engine::current();
    // A negative delay counts as zero. At game time 12 a delay of 3 gives a due time of 15, and
    // since game time is scaled, slow motion stretches the wait.
    e.invoker().schedule(this, op, e.time().time + std::max(delay, 0.f), rate, e.time().frameCount);
}

void Component::cancelInvoke() { Engine::current().invoker().cancel(this); }
void Component::cancelInvoke(std::string_view operation) {
    Engine::current().invoker().cancel(this, operation);
}
bool Component::isInvoking(std::string_view operation) const {
    return Engine::current().invoker().isPending(this, operation);
}

bool Component::call(std::string_view operation, const Value& arg) {
    const OperationInfo* op = typeInfo()->findOperation(operation);
    if (!op) return false;
    Routine r = op->call(static_cast<Component*>(this), arg);
    // A plain operation has finished by now; one that returned a routine still needs starting.
    if (r.valid()) startRoutine(std::move(r));
    return true;
}

}  // namespace hunt
