/*
 * Moves a character about at random, with no regard to the player. Each update() either picks a
 * new target and state or counts timethink down, then turns towards the target, plays the matching
 * clip and moves the CharacterController. State 0 runs; the other state stands still but keeps
 * turning. Vertical speed is kept apart in fallvelocity and merged into moveDirection just before
 * the move.
 */
#include "game/animals/Enemy.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace hunt;

namespace {
Animation* clipsOf(const Ref<Transform>& t) { return t ? t->gameObject()->getComponent<Animation>() : nullptr; }
}  // namespace

void Enemy::awake() {
    // Myself may already point to another object that carries the clips. The controller and the
    // collider are still taken from this object.
    if (!Myself) Myself = Ref<Transform>(transform());
    characterController = Ref<CharacterController>(getComponent<CharacterController>());
    if (Animation* a = clipsOf(Myself)) a->play(IdlePose);
}

bool Enemy::GroundChecking() {
    auto* collider = getComponent<Collider>();
    if (!collider) return false;
    if (characterController && characterController->isGrounded()) return true;
    // The ray starts at the collider's centre, so DistanceToGround has to cover the way from there
    // to the feet; the extra 0.1 allows for a small gap.
    return Physics::raycast(collider->bounds().center(), Vector3::down(), DistanceToGround + 0.1f);
}

void Enemy::update() {
    const float dt = Time::deltaTime();
    // timethink counts updates, not seconds: a draw of 100 takes 100 updates to reach 0, and the
    // next one draws again. How long that lasts depends on the frame rate.
    if (timethink <= 0) {
        targetPosition = Vector3(static_cast<float>(Random::Range(-200, 200)), 0,
                                 static_cast<float>(Random::Range(-200, 200)));
        timethink = Random::Range(100, 500);
        state = Random::Range(0, 2);
    } else {
        timethink -= 1;
    }
    isGrounded = GroundChecking();
    Transform* t = transform();
    // Levelling the target with the character keeps the heading horizontal, so it does not tilt up
    // or down.
    targetPosition.y = t->position().y;
    Vector3 to = (targetPosition - t->position()).normalized();
    // A character exactly on its target has no direction to look in, so it keeps its rotation. The
    // turn covers dt * 5 of the remaining angle, 0.1 at a dt of 0.02, capped at 1 so a long frame
    // cannot overshoot.
    if (to.magnitude() > 0)
        t->setRotation(Quaternion::lerp(t->rotation(), Quaternion::lookRotation(to), std::min(1.f, dt * 5)));
    Animation* clips = clipsOf(Myself);
    if (state == 0) {
        if (clips) clips->crossFade(RunPose, 0.3f);
        // A larger Slip brings the movement round to the new heading faster, under the same cap of
        // 1.
        moveDirection = Vector3::lerp(moveDirection, to, std::min(1.f, dt * Slip));
    } else {
        if (clips) clips->crossFade(IdlePose, 0.3f);
        moveDirection = Vector3::zero();
    }
    // Has to follow both branches, since the blend and the zero vector each overwrite y and would
    // otherwise disturb the fall.
    moveDirection.y = fallvelocity;
    if (characterController) characterController->move(moveDirection * Speed * dt);
    if (!isGrounded) fallvelocity += GravityMult * -90.f * dt;
}

void Enemy::describe(TypeBuilder<Enemy>& t) {
    t.field("GravityMult", &Enemy::GravityMult)
        .field("Slip", &Enemy::Slip)
        .field("fallvelocity", &Enemy::fallvelocity)
        .field("moveDirection", &Enemy::moveDirection)
        .field("Myself", &Enemy::Myself)
        .field("Speed", &Enemy::Speed)
        .field("targetPosition", &Enemy::targetPosition)
        .field("timethink", &Enemy::timethink)
        .field("RunPose", &Enemy::RunPose)
        .field("IdlePose", &Enemy::IdlePose)
        .field("state", &Enemy::state)
        .field("characterController", &Enemy::characterController)
        .field("DistanceToGround", &Enemy::DistanceToGround)
        .field("isGrounded", &Enemy::isGrounded)
        .op("GroundChecking", &Enemy::GroundChecking);
}
