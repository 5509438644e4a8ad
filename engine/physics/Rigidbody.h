#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/world/BodyId.h"
#include "engine/physics/world/ForceMode.h"

namespace hunt {

class Collider;
class PhysicsWorld;

// Moves the object by physics: gravity, forces, collisions. The body is its collider's (see
// Collider): the first enabled collider on this object, else on its children. A kinematic
// Rigidbody is moved by its transform and pushes dynamic bodies; a dynamic one writes its pose
// back to the transform after every physics step. Settings are plain fields and reach the world
// at the next step; velocities and forces go to the world at once when the body exists (a
// velocity set before that is kept for it).
class Rigidbody : public Component {
    HUNT_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kConstraintsNone;  // RigidbodyConstraints bits

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void setAngularVelocity(Vector3 w);
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    bool isSleeping() const;
    void sleep();
    void wakeUp();
    // Places the object (and its body, at once): a teleport for dynamic bodies.
    void movePosition(Vector3 position);

    // The collider whose body this is, or null.
    Collider* drivenCollider() const;
    BodyId body() const;

    static void describe(TypeBuilder<Rigidbody>& t);

    // For the colliders.
    void bodyAttached(Collider& collider, PhysicsWorld& world);
    void pushSettings(PhysicsWorld& world, BodyId body);

private:
    PhysicsWorld* worldOf(BodyId& id) const;

    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1;
        int useGravity = -1, kinematic = -1, constraints = -1;
    } applied_;
    bool pendingVelocity_ = false, pendingAngular_ = false;
    Vector3 velocity_{}, angularVelocity_{};
};

}  // namespace hunt
