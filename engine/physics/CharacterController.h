#pragma once
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/physics/world/CharacterMotor.h"

namespace hunt {

// An upright capsule moved by move(delta): it slides along walls and too-steep slopes, climbs
// ledges up to stepOffset and reports what it touched. The capsule's centre is the object's
// position plus `center` (turned with the object, scaled by it). Moving the transform by other
// means teleports it at the next move or physics step. A Rigidbody does not move it.
class CharacterController : public Collider {
    HUNT_COMPONENT(CharacterController)
public:
    CharacterController();
    ~CharacterController() override;

    float height = 2;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;  // degrees
    float skinWidth = 0.01f;

    // Moves by `delta` (gravity is the caller's) and places the transform; returns the
    // CollisionFlag bits of this move (kCollidedSides, kCollidedAbove, kCollidedBelow).
    // Does nothing (returns kCollidedNone) while the controller is disabled.
    uint32_t move(Vector3 delta);
    bool isGrounded() const;
    Vector3 velocity() const;  // of the last move
    uint32_t collisionFlags() const;

    void appendWorldTriangles(std::vector<Vector3>& vertices, std::vector<uint32_t>& indices) const override;
    static void describe(TypeBuilder<CharacterController>& t);

    void attachBody(PhysicsSystem& system) override;
    void detachBody(PhysicsSystem& system) override;
    void syncBeforeStep(PhysicsSystem& system) override;
    void syncAfterStep(PhysicsSystem&) override {}

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;

private:
    Vector3 capsuleCenter() const;
    void applySettings();
    void followTransform();

    std::unique_ptr<CharacterMotor> motor_;
    Vector3 placed_{};  // the transform position this controller last set or saw
    struct Applied {
        float height = -1, radius = -1, stepOffset = -1, slopeLimit = -1;
        int layer = -1;
    } applied_;
};

}  // namespace hunt
