#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/world/Aabb.h"
#include "engine/physics/world/BodyDesc.h"
#include "engine/physics/world/BodyHit.h"
#include "engine/physics/world/BodyId.h"
#include "engine/physics/world/ForceMode.h"
#include "engine/physics/world/LayerMask.h"
#include "engine/physics/world/TriggerEvent.h"

namespace hunt {

// The collision world: bodies with shapes, poses, layers and owners; a fixed step; ray queries;
// trigger reports. Bodies may be added, changed and removed at any time outside step(). Calls
// with a stale or invalid BodyId do nothing and getters answer defaults.
class PhysicsWorld {
public:
    // Rays longer than this, or starting farther than this from the origin, meet nothing.
    static constexpr float kMaxRayDistance = 1.0e6f;
    // Bodies in one world. Bullet's tree broadphase checks a new body against every body whose
    // box it overlaps, and its trees degrade to a chain when boxes coincide, so thousands of
    // colliders at one spot cost the square of their count (8,000 at the origin: about 3.5 s to
    // start). Past this many, addBody refuses (an invalid id, one log line), which bounds that
    // worst case to a few seconds; a scene of the game holds a few hundred.
    static constexpr size_t kMaxBodies = 10000;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(Vector3 gravity);
    Vector3 gravity() const;

    // Layer collision matrix, symmetric; every pair collides at first.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    // One physics step of dt seconds, then the trigger reports of that step (triggerEvents()).
    void step(float dt);
    const std::vector<TriggerEvent>& triggerEvents() const;

    BodyId addBody(BodyDesc desc);
    void removeBody(BodyId id);
    bool contains(BodyId id) const;
    size_t bodyCount() const;

    void setShape(BodyId id, ShapeDesc shape);
    void setEnabled(BodyId id, bool enabled);  // a disabled body is seen by nothing
    bool isEnabled(BodyId id) const;
    void setLayer(BodyId id, int layer);
    int layer(BodyId id) const;
    void setOwner(BodyId id, void* owner);
    void* owner(BodyId id) const;
    bool isTrigger(BodyId id) const;
    void setTrigger(BodyId id, bool trigger);
    MotionType motionType(BodyId id) const;
    Aabb bounds(BodyId id) const;

    // Pose of the body (not of its shape's centre). setPose teleports: dynamic bodies keep their
    // velocity, static and kinematic bodies are simply placed there for the next step.
    Vector3 position(BodyId id) const;
    Quaternion rotation(BodyId id) const;
    void setPose(BodyId id, Vector3 position, Quaternion rotation);

    // Rigid-body state (dynamic bodies; a kinematic body keeps its settings for when it turns
    // dynamic again).
    void setMass(BodyId id, float mass);
    float mass(BodyId id) const;
    void setDrag(BodyId id, float drag);
    float drag(BodyId id) const;
    void setAngularDrag(BodyId id, float angularDrag);
    float angularDrag(BodyId id) const;
    void setUseGravity(BodyId id, bool useGravity);
    bool useGravity(BodyId id) const;
    // Switches between kinematic and dynamic; static bodies stay static.
    void setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;
    void setVelocity(BodyId id, Vector3 velocity);
    Vector3 velocity(BodyId id) const;
    void setAngularVelocity(BodyId id, Vector3 radiansPerSecond);
    Vector3 angularVelocity(BodyId id) const;
    void addForce(BodyId id, Vector3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(BodyId id, Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(BodyId id, Vector3 torque, ForceMode mode = ForceMode::Force);
    void setConstraints(BodyId id, uint32_t constraints);
    uint32_t constraints(BodyId id) const;
    bool isSleeping(BodyId id) const;
    void sleep(BodyId id);
    void wakeUp(BodyId id);

    // Nearest hit along the ray, within maxDistance. A zero, non-finite or enormous direction,
    // distance or origin meets nothing.
    std::optional<BodyHit> raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                  uint32_t layerMask = kDefaultRaycastMask,
                                  TriggerQuery triggers = TriggerQuery::Hit) const;
    // Every body along the ray, one hit each (its nearest), farthest first and nearest last.
    std::vector<BodyHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   uint32_t layerMask = kDefaultRaycastMask,
                                   TriggerQuery triggers = TriggerQuery::Hit) const;
    // The same into a caller's list (cleared first), for callers that cast many rays; bodies
    // that `filter` leaves out are not tested at all (cheaper than dropping their hits after).
    void raycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                    TriggerQuery triggers, std::vector<BodyHit>& out, OwnerFilter filter = {}) const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace hunt
