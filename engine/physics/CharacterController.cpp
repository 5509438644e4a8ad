/*
 * Moves a CharacterMotor in the physics world and keeps it and the transform in step, in place of
 * Collider's own body handling. Both move and syncBeforeStep first push changed settings and pick
 * up outside moves of the transform; move then runs the motor and writes the result back. placed_
 * is what tells an outside move from the controller's own. The motor exists only between
 * attachBody and detachBody, so the public calls test for it first.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

CharacterController::CharacterController() { center = Vector3{}; }
CharacterController::~CharacterController() = default;

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    // isTrigger means nothing to a controller; only the centre is taken from Collider.
    t.field("center", &CharacterController::center)
        .field("height", &CharacterController::height)
        .field("radius", &CharacterController::radius)
        .field("stepOffset", &CharacterController::stepOffset)
        .field("slopeLimit", &CharacterController::slopeLimit)
        .field("skinWidth", &CharacterController::skinWidth);
}

// The centre offset is scaled, then turned, then added: an unturned object at (5, 0, 0) with scale
// 2 and center (0, 1, 0) has its capsule at (5, 2, 0).
Vector3 CharacterController::capsuleCenter() const {
    const Transform* t = transform();
    return t->position() + t->rotation() * Vector3::scale(center, t->lossyScale());
}

void CharacterController::attachBody(PhysicsSystem& system) {
    system_ = &system;
    CharacterMotorDesc d;
    d.position = capsuleCenter();
    d.height = height;
    d.radius = radius;
    d.stepOffset = stepOffset;
    d.slopeLimit = slopeLimit;
    d.skinWidth = skinWidth;
    d.layer = gameObject()->layer();
    // Stored as a Collider pointer because that is the type the NavSystem's ground filter casts an
    // owner back to.
    d.owner = static_cast<Collider*>(this);
    motor_ = std::make_unique<CharacterMotor>(system.world(), d);
    // Sharing the motor's body lets inherited queries such as bounds() work for a controller too.
    body_ = motor_->body();
    applied_ = {height, radius, stepOffset, slopeLimit, d.layer};
    placed_ = transform()->position();
}

void CharacterController::detachBody(PhysicsSystem&) {
    motor_.reset();
    // The handle came from the motor, which is already gone, so it is only cleared;
    // Collider::detachBody would remove the body itself.
    body_ = {};
    system_ = nullptr;
}

// Needs a motor, so callers check first. applied_ holds what the motor was last given, and only
// differences are sent.
void CharacterController::applySettings() {
    if (applied_.height != height || applied_.radius != radius) {
        motor_->setSize(height, radius);
        applied_.height = height;
        applied_.radius = radius;
    }
    if (applied_.stepOffset != stepOffset) motor_->setStepOffset(applied_.stepOffset = stepOffset);
    if (applied_.slopeLimit != slopeLimit) motor_->setSlopeLimit(applied_.slopeLimit = slopeLimit);
    if (applied_.layer != gameObject()->layer() && system_)
        system_->world().setLayer(body_, applied_.layer = gameObject()->layer());
}

void CharacterController::followTransform() {
    if (!(transform()->position() == placed_)) {
        motor_->setPosition(capsuleCenter());
        placed_ = transform()->position();
    }
}

// Lets a controller that is not being moved still take new settings and teleports before the
// physics step.
void CharacterController::syncBeforeStep(PhysicsSystem&) {
    if (!motor_) return;
    applySettings();
    followTransform();
}

uint32_t CharacterController::move(Vector3 delta) {
    if (!motor_) {
        Log::warning("CharacterController.move on a disabled controller of " + gameObject()->name());
        return kCollidedNone;
    }
    applySettings();
    followTransform();
    const uint32_t flags = motor_->move(delta, Time::deltaTime());
    Transform* t = transform();
    // Only the difference between the motor's place and the capsule's is added, so the centre
    // offset stays out of the object's position. With the object at the origin, center (0, 1, 0)
    // and the motor ending at (1, 1, 0), the object moves by (1, 0, 0).
    const Vector3 offset = motor_->position() - capsuleCenter();
    t->setPosition(t->position() + offset);
    // Read back instead of reusing the sum: under a parent the stored position can differ in its
    // last bits, and followTransform's exact comparison would take that for a teleport.
    placed_ = t->position();
    return flags;
}

bool CharacterController::isGrounded() const { return motor_ && motor_->isGrounded(); }
Vector3 CharacterController::velocity() const { return motor_ ? motor_->velocity() : Vector3{}; }
uint32_t CharacterController::collisionFlags() const { return motor_ ? motor_->collisionFlags() : 0u; }

ShapeDesc CharacterController::makeShape(Vector3) const {
    return ShapeDesc::capsule(radius, std::max(height, 2 * radius), 1, center);
}

void CharacterController::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {height, radius, center.x, center.y, center.z});
}

void CharacterController::appendWorldTriangles(std::vector<Vector3>&, std::vector<uint32_t>&) const {
    // A walking capsule is no ground to bake a navmesh from.
}

}  // namespace hunt
