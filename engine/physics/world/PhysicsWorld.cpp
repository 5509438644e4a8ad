/*
 * Runs a Bullet dynamics world behind handles made of a slot index and a generation, with one
 * BodyRecord per slot holding the settings, the shape and the Bullet object. Building makes the
 * shape and object from a description, refreshRigidState turns the record's settings into Bullet
 * flags, mass and gravity, and addToWorld or removeFromWorld decides whether the body takes part.
 * Changes of shape, layer, trigger or motion type take the body out, alter it and put it back,
 * because Bullet sorts and pairs bodies at insertion. A step applies drag, simulates in one or
 * more parts, lifts sunken small bodies after each part and then compares trigger contacts, whose
 * events last until the next step.
 */
#include "engine/physics/world/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/world/PhysicsWorldImpl.h"

namespace hunt {

namespace {

constexpr float kDefaultMargin = 0.04f;
// A dynamic body of less than this half thickness (a spent casing: 6 mm) sank into the ground and
// fell through a heightfield's triangles in steps of a fiftieth of a second; while one is awake,
// the world takes its steps in parts of at most kSmallBodyStep (three for a fiftieth).
constexpr float kSmallBody = 0.04f;
constexpr float kSmallBodyStep = 1.f / 150;
// Limits the cost of a long step. At 0.1 s, parts of 1/150 s would come to 15; the step is cut
// into 8 parts of 12.5 ms instead.
constexpr int kMostSubsteps = 8;
// The ground's resistance to a body rolling on it, as the lever arm of its weight (m). Without
// it a lying casing, whose turn about its own axis weighs next to nothing, spun itself up from
// the solver's rounding and rolled away at a third of a metre a second.
constexpr float kRollingFriction = 0.001f;

constexpr float kBroadphaseMargin = 0.25f;  // metres; see Impl::Impl

// Broad-phase pairs pass only where the layer matrix and the kinds of the two bodies allow.
struct LayerFilter final : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld::Impl& w) : impl(w) {}
    // Replaces Bullet's own test of groups and masks. It is asked when a pair forms, so a change
    // to what it reads has no effect on existing pairs until the body is inserted again.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return impl.pairWanted(impl.recordOf(a), impl.recordOf(b));
    }
    const PhysicsWorld::Impl& impl;
};

bool finiteAll(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float f) { return std::isfinite(f); });
}

// An index outside the range becomes 0, not the nearest end: 40 gives 0 rather than 31. Layers
// serve as shift counts into 32-bit rows, so a larger value must not get through.
int clampLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::warning("physics: layer " + std::to_string(layer) + " is outside 0..31, using 0");
        return 0;
    }
    return layer;
}

}  // namespace

// ---- Impl -------------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // How far Bullet's broad phase fattens a box beyond the body (its own default is 5 cm; one
    // setting for the whole program). A body moved within that keeps its place in the tree and
    // needs no new pair search: the zone colliders an animal carries on its bones move a few
    // centimetres a step, and each new search walks both trees. Fatter boxes only propose more
    // pairs and candidates, which the exact tests after them turn down.
    gDbvtMargin = kBroadphaseMargin;
    // One row per layer, with bit b of row a saying that a meets b. Everything collides at first;
    // setLayerCollision keeps the two halves of the matrix equal.
    matrix.fill(0xffffffffu);
    // Bullet's pools start with room for 4,096 contact manifolds and collision algorithms,
    // 4.4 MB written at once. A hunt makes none (its bodies are static or kinematic, and sweeps
    // and rays need no manifold); a few rigid bodies at rest need one each. Past the pools Bullet
    // allocates from the heap, as it would past its own defaults.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    // Ghost objects learn of their overlaps through this callback. Without it their lists stay
    // empty and updateTriggers finds nothing.
    ghostCallback = std::make_unique<btGhostPairCallback>();
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback.get());
    filter = std::make_unique<LayerFilter>(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // A sweep ignores surfaces it would enter by less than this: Bullet's 4 cm let a small body
    // through whole.
    world->getDispatchInfo().m_allowedCcdPenetration = 0.001f;
    // Bullet calls this after each internal sub-step, not once per step, so a sunken body is
    // lifted before the next part can carry it deeper. The lambda captures nothing and gets back
    // to this object through the world's user pointer.
    world->setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar) { static_cast<Impl*>(w->getWorldUserInfo())->keepSmallBodiesOnTerrain(); }, this);
}

// Bodies leave while the world still exists, since it holds bare pointers to their objects. The
// world goes next, ahead of the solver, broad phase and dispatcher it points to.
PhysicsWorld::Impl::~Impl() {
    for (auto& rec : bodies) {
        if (rec.alive) removeFromWorld(rec);
    }
    bodies.clear();
    world.reset();
}

// Returns null for an index out of range, a free slot or an outdated handle. If slot 5 was removed
// at generation 2 and filled again, it now carries 3, and a handle {5, 2} no longer matches.
BodyRecord* PhysicsWorld::Impl::find(BodyId id) {
    if (id.index >= bodies.size()) return nullptr;
    BodyRecord& rec = bodies[id.index];
    return rec.alive && rec.generation == id.generation ? &rec : nullptr;
}

const BodyRecord* PhysicsWorld::Impl::find(BodyId id) const {
    return const_cast<Impl*>(this)->find(id);
}

// Decides for both the broad phase and updateTriggers whether two bodies concern each other. A
// kinematic body against a static one is turned down because both are passive; make either a
// trigger and the last test lets the pair through.
bool PhysicsWorld::Impl::pairWanted(const BodyRecord& a, const BodyRecord& b) const {
    if (!layersCollide(a.layer, b.layer)) return false;
    if (a.isStaticLike() && b.isStaticLike()) return false;
    // Two bodies that neither move by themselves nor report anything need no narrow phase.
    const bool aPassive = a.motion != MotionType::Dynamic && !a.trigger;
    const bool bPassive = b.motion != MotionType::Dynamic && !b.trigger;
    return !(aPassive && bPassive);
}

// Replaces a record's shape and Bullet object. The body must be out of the world, because the old
// object is destroyed here. The new object has no user index, and its pose is provisional: the
// caller sets both before inserting it.
void PhysicsWorld::Impl::build(BodyRecord& rec, ShapeDesc&& desc) {
    // The shape goes before the mesh and the arrays it reads through bare pointers.
    rec.shape.reset();
    rec.mesh.reset();
    rec.meshVertices.clear();
    rec.meshIndices.clear();
    rec.heights.clear();
    rec.terrainRays = {};
    btVector3 offset = toBt(desc.center);

    switch (desc.type) {
    case ShapeType::Box: {
        // Negative half extents count by their size, so a mirrored box still has a proper volume.
        btVector3 h(std::fabs(desc.halfExtents.x), std::fabs(desc.halfExtents.y), std::fabs(desc.halfExtents.z));
        // A plate with half extents 0.5, 0.01 and 0.5 gets a margin of 0.0025 m, a quarter of its
        // thinnest half extent, in place of 0.04.
        auto box = std::make_unique<btBoxShape>(h);
        // The margin sits inside a box's faces; keep it smaller than thin boxes.
        box->setMargin(std::min(kDefaultMargin, 0.25f * h[h.minAxis()]));
        rec.shape = std::move(box);
        break;
    }
    case ShapeType::Sphere:
        rec.shape = std::make_unique<btSphereShape>(std::max(0.0f, desc.radius));
        break;
    case ShapeType::Capsule: {
        float r = std::max(0.0f, desc.radius);
        // The description's height includes both round ends, while Bullet wants just the straight
        // part. Height 2 with radius 0.5 leaves 1; height 0.6 with the same radius leaves 0, which
        // is a sphere.
        float cylinder = std::max(0.0f, desc.height - 2 * r);
        // Axis 0 lies along x and 2 along z; any other value stands upright along y.
        if (desc.axis == 0)
            rec.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (desc.axis == 2)
            rec.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
            rec.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
    }
    case ShapeType::TriangleMesh: {
        const size_t nv = desc.vertices.size();
        // Checked before Bullet sees the data, because it follows indices into the vertex array
        // without testing them. A rejected mesh leaves rec.shape empty and ends up with the empty
        // shape below.
        bool ok = !desc.indices.empty() && desc.indices.size() % 3 == 0 && nv > 0;
        for (uint32_t i : desc.indices) ok = ok && i < nv;
        for (const Vector3& v : desc.vertices) ok = ok && v.isFinite();
        if (!ok) {
            Log::error("physics: triangle mesh with no triangles, bad indices or bad vertices; it collides with nothing");
            break;
        }
        // Bullet keeps pointers to these arrays and copies nothing, so they live in the record as
        // long as the shape does and must not be resized while it is in use.
        rec.meshVertices.reserve(nv * 3);
        for (const Vector3& v : desc.vertices) {
            rec.meshVertices.push_back(v.x);
            rec.meshVertices.push_back(v.y);
            rec.meshVertices.push_back(v.z);
        }
        rec.meshIndices.assign(desc.indices.begin(), desc.indices.end());
        rec.mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), 3 * sizeof(int),
            static_cast<int>(nv), rec.meshVertices.data(), 3 * sizeof(float));
        rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.mesh.get(), true);
        break;
    }
    case ShapeType::Heightfield: {
        // The sizes are widened before multiplying so that large grids don't overflow an int. The
        // count is checked ahead of the values, so an empty list can't reach minmax_element.
        const bool ok = desc.columns >= 2 && desc.rows >= 2 &&
                        desc.heights.size() == size_t(desc.columns) * size_t(desc.rows) &&
                        finiteAll(desc.heights) && desc.cellSizeX > 0 && desc.cellSizeZ > 0;
        if (!ok) {
            Log::error("physics: heightfield needs at least 2x2 finite heights and positive cell sizes; it collides with nothing");
            break;
        }
        rec.heights = std::move(desc.heights);
        // The lowest and highest samples set the vertical extent of Bullet's box and also the
        // offset below. With 3 columns 2 m apart and heights from 1 to 5, the shape centre lies 2
        // m along x and 3 m up from sample (0, 0).
        auto [lo, hi] = std::minmax_element(rec.heights.begin(), rec.heights.end());
        float minH = *lo, maxH = *hi;
        // Reads rec.heights in place, so the samples were moved into the record first. The 1 makes
        // y the up axis.
        auto hf = std::make_unique<btHeightfieldTerrainShape>(desc.columns, desc.rows, rec.heights.data(), minH,
                                                              maxH, 1, false);
        hf->setLocalScaling(btVector3(desc.cellSizeX, 1.0f, desc.cellSizeZ));
        hf->buildAccelerator();
        rec.terrainRays = TerrainRayGrid(desc.columns, desc.rows, desc.cellSizeX, desc.cellSizeZ, rec.heights);
        // Bullet centres the grid on its bounding box; our sample (0, 0) sits at the local origin.
        offset += btVector3(0.5f * (desc.columns - 1) * desc.cellSizeX, 0.5f * (minH + maxH),
                            0.5f * (desc.rows - 1) * desc.cellSizeZ);
        rec.shape = std::move(hf);
        break;
    }
    }
    // Bad input still yields a body with a valid handle and pose; it just touches nothing. Later
    // code can therefore use rec.shape without a null test.
    if (!rec.shape) rec.shape = std::make_unique<btEmptyShape>();
    // Radius of a ball that fits inside the shape: for a box of half extents 0.3, 0.1 and 0.2 it
    // is 0.1. Meshes and heightfields keep 0. It sets the swept sphere in refreshRigidState and
    // tells isSmallDynamic which bodies are small.
    rec.innerRadius = 0;
    if (desc.type == ShapeType::Box)
        rec.innerRadius = std::min({std::fabs(desc.halfExtents.x), std::fabs(desc.halfExtents.y), std::fabs(desc.halfExtents.z)});
    else if (desc.type == ShapeType::Sphere || desc.type == ShapeType::Capsule)
        rec.innerRadius = std::max(0.0f, desc.radius);
    // The shape's centre as seen from the body's origin. Bullet's object sits at pose * shift, so
    // whatever writes a pose has to multiply by this, and whatever reads one has to undo it.
    rec.shift.setIdentity();
    rec.shift.setOrigin(offset);

    // Has to come before refreshRigidState, which derives the flags and mass from rec.motion.
    if ((desc.type == ShapeType::TriangleMesh || desc.type == ShapeType::Heightfield) &&
        rec.motion != MotionType::Static) {
        Log::warning("physics: triangle meshes and heightfields are static; the body is made static");
        rec.motion = MotionType::Static;
    }

    btTransform pose = rec.object ? bodyTransform(rec) : btTransform::getIdentity();
    // A trigger becomes a ghost object, which collects the objects whose boxes overlap it but has
    // no mass or velocity. Other bodies, static ones included, become rigid bodies.
    if (rec.trigger) {
        rec.object = std::make_unique<btGhostObject>();
    } else {
        // Mass 0 is a placeholder until refreshRigidState sets the real one. With no motion state,
        // the pose is read from and written to the object directly.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec.shape.get());
        rec.object = std::make_unique<btRigidBody>(info);
    }
    rec.object->setCollisionShape(rec.shape.get());
    rec.object->setWorldTransform(pose * rec.shift);
    rec.object->setFriction(rec.friction);
    rec.object->setRestitution(rec.restitution);
    refreshRigidState(rec);
}

// Derives everything Bullet needs to know about motion from the record, so it can be repeated
// after any setting changes. A change of motion type also needs the body out of the world around
// this call, as in setKinematic.
void PhysicsWorld::Impl::refreshRigidState(BodyRecord& rec) {
    btCollisionObject* obj = rec.object.get();
    int flags = obj->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A character counts as moving, and below as kinematic, even when its motion type is static.
    const bool moving = rec.motion != MotionType::Static || rec.character;
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rec.motion == MotionType::Static && !rec.character) flags |= btCollisionObject::CF_STATIC_OBJECT;
    // A dynamic trigger is flagged kinematic too: a ghost object has no dynamics, so its place
    // comes from setPose.
    if (rec.motion == MotionType::Kinematic || rec.character ||
        (rec.trigger && rec.motion == MotionType::Dynamic))
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setCollisionFlags(flags);
    // Bodies moved by the caller must never fall asleep, or Bullet would stop following them. A
    // dynamic body is marked awake here, so changing its mass or constraints also rouses a
    // sleeper.
    if (moving && (rec.motion != MotionType::Dynamic || rec.trigger))
        obj->forceActivationState(DISABLE_DEACTIVATION);
    else if (rec.motion == MotionType::Dynamic)
        obj->forceActivationState(ACTIVE_TAG);

    btRigidBody* body = rec.rigid();
    if (!body) return;
    if (rec.motion == MotionType::Dynamic) {
        // Bullet takes mass 0 to mean immovable, so a dynamic body gets at least a millionth of a
        // kilogram. The comparison is written so that a NaN also lands on that floor.
        float m = rec.mass > 1e-6f ? rec.mass : 1e-6f;
        btVector3 inertia(0, 0, 0);
        rec.shape->calculateLocalInertia(m, inertia);
        body->setMassProps(m, inertia);
        // A factor of 0 cancels motion along an axis and 1 leaves it alone. Freezing just position
        // y gives (1, 0, 1).
        btVector3 lin(rec.constraints & kFreezePositionX ? 0 : 1, rec.constraints & kFreezePositionY ? 0 : 1,
                      rec.constraints & kFreezePositionZ ? 0 : 1);
        btVector3 ang(rec.constraints & kFreezeRotationX ? 0 : 1, rec.constraints & kFreezeRotationY ? 0 : 1,
                      rec.constraints & kFreezeRotationZ ? 0 : 1);
        body->setLinearFactor(lin);
        body->setAngularFactor(ang);
        // Swept against the world once a step carries it further than half its thickness, as a
        // sphere that fits inside it: a small body (a spent casing) would otherwise fall through
        // a ground with no thickness.
        btScalar radius = rec.innerRadius;
        // A box with a zero half extent has no ball inside it, so the sphere around the whole
        // shape stands in; a radius of 0 would leave the sweep switched off.
        if (radius <= 0) {
            btVector3 centre;
            rec.shape->getBoundingSphere(centre, radius);
        }
        // For a 6 mm casing the sweep starts once a part of the step moves it more than 3 mm,
        // which at 1/150 s means faster than 0.45 m/s.
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius);
    } else {
        // A threshold of 0 turns the sweep off. Velocities are cleared as well, so a body made
        // kinematic and later dynamic again starts from rest.
        body->setCcdMotionThreshold(0);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Setting the mass changes the inertia in the body's own axes; this carries it over to world
    // axes at the present rotation.
    body->updateInertiaTensor();
    // With this flag Bullet leaves the body's gravity alone when the body is added or the world's
    // gravity changes, so a body that opted out keeps zero.
    int bflags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rec.useGravity) bflags |= BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(bflags);
    // Comes after setMassProps because Bullet stores gravity as a force worked out from the mass
    // at the time of the call.
    body->setGravity(rec.useGravity && rec.motion == MotionType::Dynamic ? world->getGravity() : btVector3(0, 0, 0));
    body->setDamping(0, 0);  // drag is ours, applied in applyDrag
    body->setRollingFriction(rec.motion == MotionType::Dynamic ? kRollingFriction : 0);
}

// Does nothing for a body already inserted or disabled, so callers needn't check. A disabled body
// stays out until setEnabled brings it in.
void PhysicsWorld::Impl::addToWorld(BodyRecord& rec) {
    if (rec.inWorld || !rec.enabled) return;
    // The layer becomes the body's group bit, and the mask of -1 admits every group, leaving the
    // choice of pairs to LayerFilter.
    const int group = static_cast<int>(layerBit(rec.layer));
    if (btRigidBody* body = rec.rigid()) {
        world->addRigidBody(body, group, -1);
        // addRigidBody sets world gravity on bodies it thinks are dynamic; restore ours.
        body->setGravity(rec.useGravity && rec.motion == MotionType::Dynamic ? world->getGravity() : btVector3(0, 0, 0));
    } else {
        world->addCollisionObject(rec.object.get(), group, -1);
    }
    rec.inWorld = true;
    boundsChanged();
    // Terrains are listed by slot, so the object's user index must be set before insertion.
    if (rec.isTerrain()) terrains.push_back(static_cast<uint32_t>(rec.object->getUserIndex()));
}

// Takes the body out but keeps its object, shape and settings for a later addToWorld. A second
// call does nothing. Callers that change the shape come here first, while the record still
// describes what was inserted.
void PhysicsWorld::Impl::removeFromWorld(BodyRecord& rec) {
    if (!rec.inWorld) return;
    if (btRigidBody* body = rec.rigid())
        world->removeRigidBody(body);
    else
        world->removeCollisionObject(rec.object.get());
    rec.inWorld = false;
    boundsChanged();
    // Clears what this body itself was touching if it is a trigger, without Exit events. Its
    // entries in other triggers' lists are left for dropTouches.
    rec.touching.clear();
    if (rec.isTerrain()) {
        const uint32_t index = static_cast<uint32_t>(rec.object->getUserIndex());
        terrains.erase(std::remove(terrains.begin(), terrains.end(), index), terrains.end());
    }
}

// One awake dynamic body is enough to call the bounds outdated, so the search stops at the first.
// Kinematic bodies don't count here; setPose reports their moves.
void PhysicsWorld::Impl::markIfMoving() {
    const btAlignedObjectArray<btRigidBody*>& moving = world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        if (moving[i]->isActive() && !moving[i]->isStaticOrKinematicObject()) {
            boundsChanged();
            return;
        }
    }
}

// True for an awake dynamic body whose inner radius is above 0 and below kSmallBody: a 6 mm casing
// passes, a ball of 5 cm doesn't. An inner radius of 0 means no size is known, and a negative user
// index means no record belongs to the object.
bool PhysicsWorld::Impl::isSmallDynamic(const btRigidBody& body) const {
    if (!body.isActive() || body.isStaticOrKinematicObject() || body.getUserIndex() < 0) return false;
    const BodyRecord& rec = recordOf(&body);
    return !rec.trigger && rec.innerRadius > 0 && rec.innerRadius < kSmallBody;
}

// Finer parts cost time, so they are used just while a small body is awake. A step of 0.016 s is
// 2.4 times kSmallBodyStep and becomes 3 parts; with no such body it stays whole.
int PhysicsWorld::Impl::substeps(float dt) const {
    if (dt <= kSmallBodyStep) return 1;
    const btAlignedObjectArray<btRigidBody*>& moving = world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i)
        if (isSmallDynamic(*moving[i])) return std::min(kMostSubsteps, static_cast<int>(std::ceil(dt / kSmallBodyStep)));
    return 1;
}

void PhysicsWorld::Impl::keepSmallBodiesOnTerrain() {
    // A heightfield's triangles have no thickness: a small body that landed fast enough to get
    // its centre under the surface is pushed on through by the contact. Caught here, it is put
    // back on the surface with its fall stopped.
    if (terrains.empty()) return;
    const btAlignedObjectArray<btRigidBody*>& moving = world->getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody& body = *moving[i];
        if (!isSmallDynamic(body)) continue;
        const BodyRecord& rec = recordOf(&body);
        btVector3 low, high;
        // The box of the body as it is turned now. The centre's height above its underside tells
        // how far over the surface the centre must be put.
        body.getCollisionShape()->getAabb(body.getWorldTransform(), low, high);
        const btVector3 centre = body.getWorldTransform().getOrigin();
        for (uint32_t t : terrains) {
            const BodyRecord& ground = bodies[t];
            if (!ground.enabled || !layersCollide(rec.layer, ground.layer)) continue;
            btVector3 groundLow, groundHigh;
            ground.object->getCollisionShape()->getAabb(ground.object->getWorldTransform(), groundLow, groundHigh);
            // A centre above the terrain's highest point can't be under its surface, so the ray is
            // skipped.
            if (centre.y() >= groundHigh.y()) continue;
            // Down from above the whole grid to the centre: a crossing means the surface is above it.
            const btVector3 from(centre.x(), groundHigh.y() + 1, centre.z());
            const btTransform toLocal = ground.object->getWorldTransform().inverse();
            TerrainRayGrid::Hit hit;
            // No crossing means that the centre is above the surface here or beside the grid, and
            // the body is left alone.
            if (!ground.terrainRays.cast(fromBt(toLocal * from), fromBt(toLocal * centre), 1, hit)) continue;
            // The fraction runs from the top of the line to the centre. From y 11 down to y 1 with
            // a hit at 0.8, the surface is at 3; a casing reaching 6 mm below its centre is then
            // set at 3.006.
            const btScalar surface = from.y() + (centre.y() - from.y()) * hit.fraction;
            btTransform pose = body.getWorldTransform();
            pose.getOrigin().setY(surface + (centre.y() - low.y()));
            body.setWorldTransform(pose);
            // The interpolation pose moves along, so Bullet doesn't blend from the place under the
            // ground.
            body.setInterpolationWorldTransform(pose);
            btVector3 v = body.getLinearVelocity();
            // Just the fall is stopped. Sideways motion and an upward bounce carry on.
            if (v.y() < 0) v.setY(0);
            body.setLinearVelocity(v);
            body.setInterpolationLinearVelocity(v);
            // One correction per body and sub-step: the first terrain that finds it underneath
            // settles its height.
            break;
        }
    }
}

// Slows bodies once per whole step, before it is split into parts. Dividing by 1 + drag * dt can't
// reverse the motion: drag 100 over 0.02 s leaves a third of the speed, where multiplying by 1 -
// drag * dt would turn it round. Sleeping bodies are passed over.
void PhysicsWorld::Impl::applyDrag(float dt) {
    for (auto& rec : bodies) {
        if (!rec.alive || !rec.inWorld || rec.motion != MotionType::Dynamic || rec.trigger) continue;
        btRigidBody* body = rec.rigid();
        if (!body || !body->isActive()) continue;
        if (rec.drag > 0) body->setLinearVelocity(body->getLinearVelocity() * (1.0f / (1.0f + rec.drag * dt)));
        if (rec.angularDrag > 0)
            body->setAngularVelocity(body->getAngularVelocity() * (1.0f / (1.0f + rec.angularDrag * dt)));
    }
}

// ---- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because the unique_ptr needs its destructor.
PhysicsWorld::~PhysicsWorld() = default;

// Bullet keeps a gravity for each rigid body, so the new value is handed to the dynamic ones that
// use it, including those outside the world. They are woken too: a body asleep on the floor would
// otherwise ignore a change of direction.
void PhysicsWorld::setGravity(Vector3 g) {
    if (!g.isFinite()) return;
    impl_->world->setGravity(toBt(g));
    for (auto& rec : impl_->bodies) {
        if (rec.alive && rec.rigid() && rec.motion == MotionType::Dynamic && rec.useGravity) {
            rec.rigid()->setGravity(toBt(g));
            rec.rigid()->activate();
        }
    }
}

Vector3 PhysicsWorld::gravity() const { return fromBt(impl_->world->getGravity()); }

// Sets both halves of the matrix, so for layers 3 and 5 it changes bit 5 of row 3 and bit 3 of row
// 5. An unchanged setting returns early and spares the re-insertion. That re-insertion empties the
// triggers' lists, so whatever they still touch is reported as Enter in the next step.
void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    if (impl_->layersCollide(a, b) == collide) return;
    if (collide) {
        impl_->matrix[a] |= 1u << b;
        impl_->matrix[b] |= 1u << a;
    } else {
        impl_->matrix[a] &= ~(1u << b);
        impl_->matrix[b] &= ~(1u << a);
    }
    // Re-insert every body so that broad-phase pairs are filtered afresh.
    for (auto& rec : impl_->bodies) {
        if (rec.alive && rec.inWorld) {
            impl_->removeFromWorld(rec);
            impl_->addToWorld(rec);
        }
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::step(float dt) {
    // Comes before the check of dt, so a rejected step also leaves an empty list instead of
    // repeating the old events.
    impl_->events.clear();
    if (!std::isfinite(dt) || dt <= 0) return;
    impl_->stepping = true;
    impl_->applyDrag(dt);
    // Bullet moves the dynamic bodies awake in the step, some of them woken during it (and then
    // still awake after it); only those can be elsewhere after the step.
    impl_->markIfMoving();
    const int parts = impl_->substeps(dt);
    if (parts == 1) {
        // Zero allowed sub-steps makes Bullet take dt as one step of just that length, with no
        // time carried over.
        impl_->world->stepSimulation(dt, 0, dt);
    } else {
        // Bullet's own sub-steps, each a little short so that all of them fit in dt whatever the
        // rounding; what is left over is a hair of time, not a step.
        impl_->world->stepSimulation(dt, parts, dt / parts * (1 - 1e-5f));
    }
    impl_->markIfMoving();
    // Runs after the last part, so contacts are judged at the final poses. A body that enters and
    // leaves a trigger between two parts gives no event.
    impl_->updateTriggers();
    impl_->stepping = false;
}

// Refers to the live list, which the next step empties and refills; copy the events to keep them
// longer.
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->events; }

// Returns a default handle when the world is full, and logs that once per world instead of for
// each further body.
BodyId PhysicsWorld::addBody(BodyDesc desc) {
    if (impl_->liveCount >= kMaxBodies) {
        if (!impl_->reportedFull)
            Log::error("physics: a world holds at most " + std::to_string(kMaxBodies) +
                       " bodies; further colliders are left out of it");
        impl_->reportedFull = true;
        return {};
    }
    uint32_t index;
    // The slot freed last is used first. Its generation was raised by removeBody, so handles to
    // the previous occupant stay invalid.
    if (!impl_->freeSlots.empty()) {
        index = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    BodyRecord& rec = impl_->bodies[index];
    // A reused slot still holds its last occupant's settings, so they are set again here rather
    // than assumed to be at their defaults.
    rec.alive = true;
    rec.enabled = desc.enabled;
    rec.trigger = desc.trigger;
    rec.character = false;
    rec.motion = desc.motion;
    rec.layer = clampLayer(desc.layer);
    rec.owner = desc.owner;
    rec.mass = desc.mass;
    rec.drag = std::max(0.0f, desc.drag);
    rec.angularDrag = std::max(0.0f, desc.angularDrag);
    rec.useGravity = desc.useGravity;
    rec.constraints = 0;
    rec.friction = desc.friction;
    rec.restitution = desc.restitution;
    rec.touching.clear();
    // With no old object, build starts from the identity pose instead of carrying over the
    // previous occupant's.
    rec.object.reset();
    impl_->build(rec, std::move(desc.shape));
    // Must precede addToWorld, which reads the index back when it lists a terrain.
    rec.object->setUserIndex(static_cast<int>(index));
    Vector3 p = desc.position.isFinite() ? desc.position : Vector3{};
    btTransform pose(toBt(desc.rotation.normalized()), toBt(p));
    rec.object->setWorldTransform(pose * rec.shift);
    // Bullet works out a kinematic body's velocity from the gap between its interpolation pose and
    // its world pose. Left unequal, a new one would seem to have shot across from the origin.
    rec.object->setInterpolationWorldTransform(rec.object->getWorldTransform());
    impl_->addToWorld(rec);
    ++impl_->liveCount;
    return {index, rec.generation};
}

// An outdated handle is ignored, so removing a body twice does no harm to the slot's next
// occupant.
void PhysicsWorld::removeBody(BodyId id) {
    BodyRecord* rec = impl_->find(id);
    if (!rec) return;
    impl_->removeFromWorld(*rec);
    impl_->dropTouches(id.index);
    // Released from the user down to the used: the object points to the shape, and the shape to
    // the mesh data.
    rec->object.reset();
    rec->shape.reset();
    rec->mesh.reset();
    rec->meshVertices = {};
    rec->meshIndices = {};
    rec->heights = {};
    rec->alive = false;
    rec->owner = nullptr;
    // From here on, existing handles to this slot fail in find, even before the slot is filled
    // again.
    ++rec->generation;
    impl_->freeSlots.push_back(id.index);
    --impl_->liveCount;
}

bool PhysicsWorld::contains(BodyId id) const { return impl_->find(id) != nullptr; }
size_t PhysicsWorld::bodyCount() const { return impl_->liveCount; }

// Swaps the shape but keeps the body's handle, pose and settings. A mesh or heightfield turns it
// static, and then its old velocity is not given back.
void PhysicsWorld::setShape(BodyId id, ShapeDesc shape) {
    BodyRecord* rec = impl_->find(id);
    if (!rec) return;
    // Remembered so that a body which was out of the world, for instance a disabled one, isn't
    // inserted as a side effect.
    const bool was = rec->inWorld;
    impl_->removeFromWorld(*rec);
    impl_->dropTouches(id.index);
    // The pose and velocities are read before build, which discards the object that holds them and
    // sets a new shift.
    btTransform pose = impl_->bodyTransform(*rec);
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (btRigidBody* b = rec->rigid()) {
        v = b->getLinearVelocity();
        w = b->getAngularVelocity();
    }
    impl_->build(*rec, std::move(shape));
    rec->object->setUserIndex(static_cast<int>(id.index));
    rec->object->setWorldTransform(pose * rec->shift);
    rec->object->setInterpolationWorldTransform(rec->object->getWorldTransform());
    if (btRigidBody* b = rec->rigid(); b && rec->motion == MotionType::Dynamic) {
        b->setLinearVelocity(v);
        b->setAngularVelocity(w);
    }
    if (was) impl_->addToWorld(*rec);
}

// A disabled body keeps its handle, pose and shape. Triggers it was touching forget it with no
// Exit event, and report Enter if it still touches them once enabled again.
void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || rec->enabled == enabled) return;
    rec->enabled = enabled;
    if (enabled) {
        impl_->addToWorld(*rec);
    } else {
        impl_->removeFromWorld(*rec);
        impl_->dropTouches(id.index);
    }
}

bool PhysicsWorld::isEnabled(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec && rec->enabled;
}

// The layer is compared after clamping, so an invalid one on a body already in layer 0 costs just
// a warning. Otherwise the body is re-inserted, since its group and pairs were fixed when it went
// in.
void PhysicsWorld::setLayer(BodyId id, int layer) {
    BodyRecord* rec = impl_->find(id);
    if (!rec) return;
    layer = clampLayer(layer);
    if (rec->layer == layer) return;
    const bool was = rec->inWorld;
    impl_->removeFromWorld(*rec);
    impl_->dropTouches(id.index);
    rec->layer = layer;
    if (was) impl_->addToWorld(*rec);
}

int PhysicsWorld::layer(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->layer : 0;
}

void PhysicsWorld::setOwner(BodyId id, void* owner) {
    if (BodyRecord* rec = impl_->find(id)) rec->owner = owner;
}

void* PhysicsWorld::owner(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->owner : nullptr;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec && rec->trigger;
}

// Ghost and rigid body are different Bullet types, so the object is exchanged rather than switched
// over. The pose is carried across; velocity isn't, and a body that stops being a trigger starts
// at rest.
void PhysicsWorld::setTrigger(BodyId id, bool trigger) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || rec->trigger == trigger) return;
    const bool was = rec->inWorld;
    impl_->removeFromWorld(*rec);
    impl_->dropTouches(id.index);
    btTransform pose = impl_->bodyTransform(*rec);
    // The shape description is gone once built; rebuild the object around the kept shape.
    rec->trigger = trigger;
    if (trigger) {
        rec->object = std::make_unique<btGhostObject>();
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rec->shape.get());
        rec->object = std::make_unique<btRigidBody>(info);
    }
    rec->object->setCollisionShape(rec->shape.get());
    rec->object->setUserIndex(static_cast<int>(id.index));
    rec->object->setWorldTransform(pose * rec->shift);
    rec->object->setInterpolationWorldTransform(rec->object->getWorldTransform());
    rec->object->setFriction(rec->friction);
    rec->object->setRestitution(rec->restitution);
    // Follows the exchange, since the new object has neither flags nor mass yet, and precedes
    // insertion, where Bullet reads them.
    impl_->refreshRigidState(*rec);
    if (was) impl_->addToWorld(*rec);
}

MotionType PhysicsWorld::motionType(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->motion : MotionType::Static;
}

// Computed from the shape at its present pose, without the broad phase's extra margin, so it also
// works for a body outside the world. An unknown handle gives a default box.
Aabb PhysicsWorld::bounds(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    if (!rec) return {};
    btVector3 lo, hi;
    rec->shape->getAabb(rec->object->getWorldTransform(), lo, hi);
    return {fromBt(lo), fromBt(hi)};
}

// Gives the body's origin, not the shape centre that Bullet stores. For a shape centred 1 m above
// the origin, the two differ by that metre, turned with the body.
Vector3 PhysicsWorld::position(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? fromBt(impl_->bodyTransform(*rec).getOrigin()) : Vector3{};
}

Quaternion PhysicsWorld::rotation(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? fromBt(impl_->bodyTransform(*rec).getRotation()) : Quaternion{};
}

void PhysicsWorld::setPose(BodyId id, Vector3 position, Quaternion rotation) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !position.isFinite()) return;
    btQuaternion q = toBt(rotation);
    // A rotation of zero length or with NaN in it can't be normalised and becomes no rotation.
    if (!std::isfinite(q.length2()) || q.length2() < 1e-12f) q = btQuaternion::getIdentity();
    btTransform t = btTransform(q.normalized(), toBt(position)) * rec->shift;
    rec->object->setWorldTransform(t);
    // A dynamic body is teleported: both poses change together and it wakes. A kinematic one keeps
    // its old interpolation pose on purpose of the maths, so Bullet reads the gap as velocity and
    // the body can push others during the step.
    if (rec->motion == MotionType::Dynamic && !rec->trigger) {
        rec->object->setInterpolationWorldTransform(t);
        rec->object->activate(true);
    }
    // Refreshes the broad-phase box at once, so that lookups before the next step find the body in
    // its new place.
    if (rec->inWorld) {
        impl_->world->updateSingleAabb(rec->object.get());
        impl_->boundsMoved(id.index);
    }
}

// The mass is also kept for a body that isn't dynamic now, and takes effect when setKinematic
// makes it so.
void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !std::isfinite(mass) || mass <= 0) return;
    rec->mass = mass;
    impl_->refreshRigidState(*rec);
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->mass : 0.0f;
}

// Nothing is passed to Bullet, whose own damping is held at 0; applyDrag reads the value in the
// next step.
void PhysicsWorld::setDrag(BodyId id, float drag) {
    if (BodyRecord* rec = impl_->find(id); rec && std::isfinite(drag)) rec->drag = std::max(0.0f, drag);
}

float PhysicsWorld::drag(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->drag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float angularDrag) {
    if (BodyRecord* rec = impl_->find(id); rec && std::isfinite(angularDrag))
        rec->angularDrag = std::max(0.0f, angularDrag);
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->angularDrag : 0.0f;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || rec->useGravity == useGravity) return;
    rec->useGravity = useGravity;
    impl_->refreshRigidState(*rec);
    // A body asleep in mid-air or on the ground would otherwise not notice the change until
    // something touched it.
    rec->object->activate(true);
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec && rec->useGravity;
}

// Switches between kinematic and dynamic. Static bodies and characters are left as they are. Going
// kinematic clears the velocity, so the way back starts from rest.
void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || rec->motion == MotionType::Static || rec->character) return;
    MotionType want = kinematic ? MotionType::Kinematic : MotionType::Dynamic;
    if (rec->motion == want) return;
    const bool was = rec->inWorld;
    impl_->removeFromWorld(*rec);  // the dynamics world sorts bodies into moving and not at insertion
    rec->motion = want;
    impl_->refreshRigidState(*rec);
    if (was) impl_->addToWorld(*rec);
    rec->object->activate(true);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec && rec->motion == MotionType::Kinematic;
}

// Ignored for static and kinematic bodies and for triggers. The body is woken because Bullet
// doesn't move sleepers, whatever their velocity.
void PhysicsWorld::setVelocity(BodyId id, Vector3 v) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !v.isFinite() || rec->motion != MotionType::Dynamic) return;
    if (btRigidBody* b = rec->rigid()) {
        b->setLinearVelocity(toBt(v));
        b->activate(true);
    }
}

Vector3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    if (!rec || !rec->rigid()) return {};
    return fromBt(rec->rigid()->getLinearVelocity());
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vector3 w) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !w.isFinite() || rec->motion != MotionType::Dynamic) return;
    if (btRigidBody* b = rec->rigid()) {
        // Turning about frozen axes is dropped: with rotation y frozen, (1, 5, 0) becomes (1, 0,
        // 0).
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

Vector3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    if (!rec || !rec->rigid()) return {};
    return fromBt(rec->rigid()->getAngularVelocity());
}

// Forces add up and act throughout the next step, after which Bullet clears them; impulses change
// the velocity at once. Bodies that aren't dynamic ignore both.
void PhysicsWorld::addForce(BodyId id, Vector3 force, ForceMode mode) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !force.isFinite() || rec->motion != MotionType::Dynamic) return;
    btRigidBody* b = rec->rigid();
    if (!b) return;
    btVector3 f = toBt(force);
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's later division by it: 3 m/s² on 2 kg is passed as 6
    // N and yields 3 again.
    case ForceMode::Acceleration: b->applyCentralForce(f * rec->mass); break;
    case ForceMode::Impulse: b->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(f * rec->mass); break;
    }
    b->activate(true);
}

void PhysicsWorld::addForceAtPosition(BodyId id, Vector3 force, Vector3 point, ForceMode mode) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !force.isFinite() || !point.isFinite() || rec->motion != MotionType::Dynamic) return;
    btRigidBody* b = rec->rigid();
    if (!b) return;
    // The point is in world space, while Bullet wants the lever arm from the centre of mass, which
    // is the shape's centre and not necessarily the body's origin. A push through that centre
    // causes no turning.
    btVector3 rel = toBt(point) - b->getCenterOfMassPosition();
    btVector3 f = toBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= rec->mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, rel);
    else
        b->applyImpulse(f, rel);
    b->activate(true);
}

void PhysicsWorld::addTorque(BodyId id, Vector3 torque, ForceMode mode) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || !torque.isFinite() || rec->motion != MotionType::Dynamic) return;
    btRigidBody* b = rec->rigid();
    if (!b) return;
    btVector3 t = toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes: turn the angular acceleration into a torque through the inertia.
        btMatrix3x3 invI = b->getInvInertiaTensorWorld();
        // With an inertia of 0.5 about an axis, 4 rad/s² becomes a torque of 2. When the inverse
        // tensor is too close to singular to invert, the value is applied unscaled.
        if (std::fabs(invI.determinant()) > 1e-12f) t = invI.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyTorque(t);
    else
        b->applyTorqueImpulse(t);
    b->activate(true);
}

void PhysicsWorld::setConstraints(BodyId id, uint32_t constraints) {
    BodyRecord* rec = impl_->find(id);
    if (!rec) return;
    rec->constraints = constraints;
    impl_->refreshRigidState(*rec);
    // The new factors act on later forces and impulses but leave present velocities as they are,
    // so motion along axes just frozen is removed here.
    if (btRigidBody* b = rec->rigid(); b && rec->motion == MotionType::Dynamic) {
        b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
        b->setAngularVelocity(b->getAngularVelocity() * b->getAngularFactor());
    }
}

uint32_t PhysicsWorld::constraints(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec ? rec->constraints : 0;
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* rec = impl_->find(id);
    return rec && rec->motion == MotionType::Dynamic && rec->object->getActivationState() == ISLAND_SLEEPING;
}

// The velocities are cleared first so that the body doesn't resume its old motion on waking.
// Contact with a moving body can still wake it.
void PhysicsWorld::sleep(BodyId id) {
    BodyRecord* rec = impl_->find(id);
    if (!rec || rec->motion != MotionType::Dynamic || rec->trigger) return;
    if (btRigidBody* b = rec->rigid()) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    rec->object->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(BodyId id) {
    BodyRecord* rec = impl_->find(id);
    if (rec && rec->motion == MotionType::Dynamic) rec->object->activate(true);
}

}  // namespace hunt
