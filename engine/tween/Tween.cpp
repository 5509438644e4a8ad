/*
 * Turns each static call into a TweenData record for the engine's TweenSystem. The functions that
 * start a tween differ in the kind and goal they pass to startOn, which adds the system on first
 * use and wraps the new id in a TweenHandle. Stopping and querying only look the system up, so
 * they do not create one.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace hunt {
namespace {

TweenHandle startOn(GameObject* target, TweenKind kind, Vector3 to, float seconds,
                    Transform* toward = nullptr) {
    // A null target yields an empty handle; options chained onto it do nothing, because it has no
    // system.
    if (!target) {
        Log::warning("a tween was asked of no object");
        return {};
    }
    TweenSystem& sys = TweenSystem::install(Engine::current());
    TweenData t;
    t.kind = kind;
    t.target = target;
    t.to = to;
    t.duration = seconds;
    if (toward) {
        t.lookTarget = toward;
        // Recorded apart from the reference, so that the step can tell a followed transform that
        // has since gone from a tween toward a fixed point.
        t.followsTarget = true;
    }
    return TweenHandle(&sys, sys.start(std::move(t)));
}

}  // namespace

TweenHandle Tween::moveTo(GameObject* target, Vector3 position, float seconds) {
    return startOn(target, TweenKind::MoveWorld, position, seconds);
}
TweenHandle Tween::moveToLocal(GameObject* target, Vector3 localPosition, float seconds) {
    return startOn(target, TweenKind::MoveLocal, localPosition, seconds);
}
TweenHandle Tween::rotateTo(GameObject* target, Vector3 eulerDegrees, float seconds) {
    return startOn(target, TweenKind::RotateWorld, eulerDegrees, seconds);
}
TweenHandle Tween::rotateToLocal(GameObject* target, Vector3 localEulerDegrees, float seconds) {
    return startOn(target, TweenKind::RotateLocal, localEulerDegrees, seconds);
}
TweenHandle Tween::lookTo(GameObject* target, Vector3 worldPoint, float seconds) {
    return startOn(target, TweenKind::LookAt, worldPoint, seconds);
}
TweenHandle Tween::lookTo(GameObject* target, Transform* toward, float seconds) {
    // Checked here because startOn takes a null toward as a fixed point and would turn the object
    // to the default one.
    if (!toward) {
        Log::warning("a look-at tween was asked toward no object");
        return {};
    }
    return startOn(target, TweenKind::LookAt, {}, seconds, toward);
}
TweenHandle Tween::scaleTo(GameObject* target, Vector3 scale, float seconds) {
    return startOn(target, TweenKind::Scale, scale, seconds);
}

void Tween::stop(GameObject* target) {
    if (auto* sys = Engine::current().system<TweenSystem>()) sys->stop(target);
}

bool Tween::isTweening(GameObject* target) {
    auto* sys = Engine::current().system<TweenSystem>();
    return sys && target && sys->isTweening(target);
}

}  // namespace hunt
