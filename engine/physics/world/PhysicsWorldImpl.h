#pragma once
// Internal to engine/physics: the Bullet side of PhysicsWorld. Not for use outside this folder.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/physics/world/BodyBoundsGrid.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/physics/world/TerrainRayGrid.h"

namespace hunt {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyRecord {
    uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    bool inWorld = false;
    bool trigger = false;
    bool character = false;  // a character controller's capsule: moved like a kinematic body
    MotionType motion = MotionType::Static;
    int layer = 0;
    void* owner = nullptr;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    uint32_t constraints = 0;
    float friction = 0.6f;
    float restitution = 0.0f;

    std::unique_ptr<btCollisionObject> object;  // btRigidBody, or btGhostObject for triggers
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::vector<float> heights;
    TerrainRayGrid terrainRays;  // heightfields: the same triangles in the shape's frame, for rays
    btTransform shift = btTransform::getIdentity();  // body pose -> shape pose
    float innerRadius = 0;  // of the largest sphere the shape holds about its centre (convex shapes)

    // Triggers: the bodies touching it after the last step, sorted by index.
    std::vector<BodyId> touching;

    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    bool isStaticLike() const { return motion == MotionType::Static && !character; }
    bool isTerrain() const { return shape && shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE; }
};

struct NearestBody {
    const btCollisionObject* object = nullptr;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    BodyRecord* find(BodyId id);
    const BodyRecord* find(BodyId id) const;
    BodyId idOf(uint32_t index) const { return {index, bodies[index].generation}; }
    const BodyRecord& recordOf(const btCollisionObject* object) const {
        return bodies[static_cast<uint32_t>(object->getUserIndex())];
    }

    bool layersCollide(int a, int b) const { return (matrix[a] >> b) & 1u; }
    // Whether two bodies may touch: layers collide, and at least one of them can move or is a
    // trigger (static against static is never looked at).
    bool pairWanted(const BodyRecord& a, const BodyRecord& b) const;

    void build(BodyRecord& rec, ShapeDesc&& shape);  // shape and collision object
    void addToWorld(BodyRecord& rec);
    void removeFromWorld(BodyRecord& rec);
    void refreshRigidState(BodyRecord& rec);  // mass, gravity, factors, flags
    void applyDrag(float dt);
    int substeps(float dt) const;  // how many parts a step of dt is taken in (see step)
    bool isSmallDynamic(const btRigidBody& body) const;
    void keepSmallBodiesOnTerrain();  // after each of Bullet's steps
    void updateTriggers();
    void dropTouches(uint32_t index);

    btTransform bodyTransform(const BodyRecord& rec) const {
        return rec.object->getWorldTransform() * rec.shift.inverse();
    }

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btGhostPairCallback> ghostCallback;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<BodyRecord> bodies;
    std::vector<uint32_t> freeSlots;
    size_t liveCount = 0;
    bool reportedFull = false;  // the one log line past kMaxBodies
    std::array<uint32_t, kLayerCount> matrix{};
    std::vector<TriggerEvent> events;
    // Heightfields in the world: rays meet them through their TerrainRayGrid, not Bullet
    // (see PhysicsQueries.cpp).
    std::vector<uint32_t> terrains;
    bool stepping = false;

    // The world boxes of every other body in Bullet's world, so that a ray passing none of them
    // leaves Bullet out (see PhysicsQueries.cpp). Whatever may add, remove or move a body marks
    // them stale; the first ray after that gathers them afresh: all of them, or only the boxes of
    // the bodies setPose moved when nothing else changed (boundsMoved).
    void boundsChanged() {
        boundsWhole = true;
        boundsStale.store(true, std::memory_order_release);
    }
    void boundsMoved(uint32_t index);
    void markIfMoving();  // boundsChanged() if a dynamic body is awake
    const BodyBoundsGrid& bodyBounds() const;
    // Whether Bullet's tree has each of these bodies boxed where it stands now.
    bool boxesCurrent(const std::vector<uint32_t>& ids) const;
    // The nearest hit among these bodies on the segment, as Bullet's ray test over the world
    // would report it; false when only that test can say (see PhysicsQueries.cpp).
    bool nearestOf(const std::vector<uint32_t>& ids, const btVector3& from, const btVector3& to, uint32_t mask,
                   bool hitTriggers, NearestBody& nearest) const;
    mutable std::atomic<bool> boundsStale{true};
    mutable std::mutex boundsMutex;  // concurrent rays: one of them gathers
    mutable BodyBoundsGrid bounds;
    mutable std::vector<BodyBoundsGrid::Body> boundsScratch;
    BodyBoundsGrid::Body boundsOf(const btCollisionObject& obj) const;
    bool gatherMoved() const;  // false when every box must be gathered after all
    mutable bool boundsWhole = true;
    mutable std::vector<uint32_t> movedBodies;  // since the last gathering, each once (movedMark)
    mutable std::vector<uint8_t> movedMark;     // per body index
    mutable std::vector<int32_t> boundsSlot;    // per body index: its place in boundsScratch, or -1
};

}  // namespace hunt
