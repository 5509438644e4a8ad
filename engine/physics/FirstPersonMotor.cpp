/*
 * Turns a move direction and a jump flag into one CharacterController move per physics step.
 * Horizontal motion is rebuilt from the input each time, while verticalSpeed_ carries over as the
 * integrated jump and fall speed. Their sum is trimmed to the playing area before the move, and
 * the returned collision flags feed back into the vertical speed.
 */
#include "engine/physics/FirstPersonMotor.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

namespace hunt {

CharacterController* FirstPersonMotor::controller() const { return getComponent<CharacterController>(); }

Vector3 FirstPersonMotor::velocity() const {
    CharacterController* c = controller();
    return c ? c->velocity() : Vector3::zero();
}

bool FirstPersonMotor::grounded() const {
    CharacterController* c = controller();
    return c && c->isGrounded();
}

void FirstPersonMotor::awake() {
    verticalSpeed_ = 0;
    jumpHeld_ = false;
}

void FirstPersonMotor::fixedUpdate() {
    CharacterController* c = controller();
    if (!c || !c->enabled()) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;

    Vector3 walk{inputMoveDirection.x, 0, inputMoveDirection.z};
    if (walk.sqrMagnitude() > 1) walk = walk.normalized();
    walk = walk * (maxSpeed * std::max(0.f, speedMultiplier));

    const bool onGround = c->isGrounded();
    if (onGround) {
        verticalSpeed_ = std::max(verticalSpeed_, -1.f);  // keeps it pressed to the ground
        if (inputJump && !jumpHeld_) verticalSpeed_ = jumpSpeed;
    }
    // A press made in the air stays unregistered and so fires on landing; one held since take-off
    // stays registered and blocks another jump until released.
    jumpHeld_ = inputJump && (jumpHeld_ || onGround);
    // At rest with gravity 20 and dt 0.02, -1 becomes -1.4, which the next grounded step lifts
    // back to -1.
    verticalSpeed_ = std::max(verticalSpeed_ - gravity * dt, -maxFallSpeed);

    Vector3 delta = (walk + Vector3{0, verticalSpeed_, 0}) * dt;
    const Vector3 from = transform()->position();
    const Vector3 to = from + delta;
    // The inner max keeps clamp's bounds ordered if the area is inverted. From x 189.9 a step of
    // 0.2 aims at 190.1 and is cut to 0.1.
    delta.x = std::clamp(to.x, areaMin.x, std::max(areaMin.x, areaMax.x)) - from.x;
    delta.z = std::clamp(to.z, areaMin.y, std::max(areaMin.y, areaMax.y)) - from.z;
    const uint32_t flags = c->move(delta);
    // Without this the rise would press on against the ceiling until gravity used it up.
    if ((flags & kCollidedAbove) && verticalSpeed_ > 0) verticalSpeed_ = 0;
}

void FirstPersonMotor::describe(TypeBuilder<FirstPersonMotor>& t) {
    using M = FirstPersonMotor;
    t.field("inputMoveDirection", &M::inputMoveDirection)
        .field("inputJump", &M::inputJump)
        .field("speedMultiplier", &M::speedMultiplier)
        .field("maxSpeed", &M::maxSpeed)
        .field("gravity", &M::gravity)
        .field("jumpSpeed", &M::jumpSpeed)
        .field("maxFallSpeed", &M::maxFallSpeed)
        .field("areaMin", &M::areaMin)
        .field("areaMax", &M::areaMax);
}

}  // namespace hunt
