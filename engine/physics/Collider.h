#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/world/Aabb.h"
#include "engine/physics/world/BodyId.h"
#include "engine/physics/world/ShapeDesc.h"

namespace hunt {

class PhysicsSystem;
class Rigidbody;

// A collision shape on a game object. While the collider is enabled on an active object it is a
// body of the physics world: static with no Rigidbody above it, moved by its Rigidbody otherwise.
// Its layer is its object's layer, its scale its object's lossyScale; shape, layer, trigger flag
// and pose changes reach the world at the next physics step.
//
// A Rigidbody drives one collider: the first enabled one on its own object or, failing that, on
// its children. Further colliders under the same Rigidbody become kinematic bodies that follow
// their transforms (rays and triggers meet them; they do not push).
class Collider : public Component {
    HUNT_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{};

    // The Rigidbody on this object or the nearest parent, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape (just the object's position while it has no body).
    Aabb bounds() const;
    BodyId body() const { return body_; }

    // The shape in world triangles (navigation bakes, debug drawing): appended to the lists.
    virtual void appendWorldTriangles(std::vector<Vector3>& vertices,
                                      std::vector<uint32_t>& indices) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Collider>& t);

    // The physics system's side: make, update and drop the body.
    virtual void attachBody(PhysicsSystem& system);
    virtual void detachBody(PhysicsSystem& system);
    virtual void syncBeforeStep(PhysicsSystem& system);
    virtual void syncAfterStep(PhysicsSystem& system);

protected:
    // The shape for a given lossy scale, in the body's local space.
    virtual ShapeDesc makeShape(Vector3 scale) const = 0;
    // Numbers that change whenever the shape does (cheap to compare every step).
    virtual void shapeKey(std::vector<float>& key) const = 0;
    // Where the body sits: this object's world pose.
    void worldPose(Vector3& position, Quaternion& rotation) const;

    BodyId body_{};
    PhysicsSystem* system_ = nullptr;

private:
    enum class Role { Static, Driven, Follower };
    Role wantedRole(Rigidbody*& rb) const;
    // getComponentInParent<Rigidbody>(), asked again only after the hierarchy or a component
    // list changed somewhere (every collider wants it every physics step).
    Rigidbody* parentRigidbody() const;
    void rebuild(PhysicsSystem& system);

    Role role_ = Role::Static;
    Rigidbody* rigidbody_ = nullptr;  // the one this body belongs to (Driven / Follower)
    std::vector<float> key_;
    std::vector<float> keyScratch_;
    Vector3 scale_{1, 1, 1};
    Vector3 pushedPosition_{};
    Quaternion pushedRotation_{};
    int layer_ = -1;
    bool trigger_ = false;
    mutable Rigidbody* foundRigidbody_ = nullptr;
    mutable uint64_t foundAtVersion_ = ~uint64_t{0};
};

}  // namespace hunt
