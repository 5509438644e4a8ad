#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/world/BodyId.h"

namespace hunt {

class PhysicsWorld;

struct CharacterMotorDesc {
    Vector3 position{};       // centre of the capsule
    float height = 2.0f;      // full height, caps included
    float radius = 0.5f;
    float stepOffset = 0.3f;  // tallest ledge climbed without jumping
    float slopeLimit = 45.0f; // steepest walkable slope, degrees
    float skinWidth = 0.01f;  // gap kept from surfaces after a move
    int layer = 0;
    void* owner = nullptr;
};

// What the last move touched; combine with &.
enum CollisionFlag : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

// An upright capsule moved by displacements: it slides along walls and slopes that are too steep,
// walks up walkable slopes, climbs ledges up to the step offset and keeps to the ground going
// down. It is a kinematic body of its world (rays meet it, triggers see it, other controllers
// bump into it) and it stops at static, kinematic and dynamic bodies alike; triggers and layers
// the matrix keeps apart are passed through. The world must outlive the controller.
class CharacterMotor {
public:
    CharacterMotor(PhysicsWorld& world, const CharacterMotorDesc& desc);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // Moves by `displacement` (gravity included by the caller); dt only sets velocity().
    // Returns the CollisionFlag bits of this move.
    uint32_t move(Vector3 displacement, float dt);

    Vector3 position() const { return position_; }
    void setPosition(Vector3 position);  // teleport; grounded is cleared
    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }
    uint32_t collisionFlags() const { return flags_; }

    float height() const { return height_; }
    float radius() const { return radius_; }
    void setSize(float height, float radius);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float stepOffset);
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    BodyId body() const { return body_; }

    struct Attempt;

private:
    Attempt attempt(Vector3 start, Vector3 displacement, bool allowStep) const;

    PhysicsWorld& world_;
    BodyId body_;
    Vector3 position_{};
    Vector3 velocity_{};
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skin_ = 0.01f;
    bool grounded_ = false;
    bool enabled_ = true;
    uint32_t flags_ = 0;
};

}  // namespace hunt
