#pragma once
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace hunt {

class GameObject;
class Transform;

// Moves, turns and scales objects over a duration of game time, on the running engine:
//   Tween::moveTo(gameObject(), {0, 1.6f, 0}, 0.5f);
//   Tween::rotateTo(gun, {0, 90, 0}, 1).ease(Ease::InOutSine);
//   Tween::lookTo(camera, deer->transform()->position(), 0.3f);
//   Tween::stop(gameObject());
// Each ends exactly on its target. A second tween on the same channel of an object (position,
// rotation, scale) replaces the first; different channels run together.
class Tween {
public:
    // World position.
    static TweenHandle moveTo(GameObject* target, Vector3 position, float seconds);
    static TweenHandle moveToLocal(GameObject* target, Vector3 localPosition, float seconds);
    // World rotation given as Euler degrees; by the shorter way round.
    static TweenHandle rotateTo(GameObject* target, Vector3 eulerDegrees, float seconds);
    static TweenHandle rotateToLocal(GameObject* target, Vector3 localEulerDegrees, float seconds);
    // Turns the forward axis toward a world point (or a moving transform), world up kept up.
    static TweenHandle lookTo(GameObject* target, Vector3 worldPoint, float seconds);
    static TweenHandle lookTo(GameObject* target, Transform* toward, float seconds);
    // Local scale.
    static TweenHandle scaleTo(GameObject* target, Vector3 scale, float seconds);

    // Ends the object's tweens where they are, without completion callbacks.
    static void stop(GameObject* target);
    static bool isTweening(GameObject* target);
};

}  // namespace hunt
