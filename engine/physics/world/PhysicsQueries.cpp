// Ray queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/world/PhysicsWorldImpl.h"
#include "engine/physics/world/RoundedBoxRay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace hunt {

namespace {

struct PreparedRay {
    btVector3 from;
    btVector3 to;
    float length;
};

// Refuses what no real query asks: zero or non-finite directions, lengths or origins, and
// values beyond any level's size (they would only lose precision or run across the whole world).
bool prepare(Vector3 origin, Vector3 dir, float maxDistance, PreparedRay& ray) {
    constexpr float limit = PhysicsWorld::kMaxRayDistance;
    if (!origin.isFinite() || !dir.isFinite() || !std::isfinite(maxDistance)) return false;
    if (!(maxDistance > 0) || maxDistance > limit) return false;
    if (std::fabs(origin.x) > limit || std::fabs(origin.y) > limit || std::fabs(origin.z) > limit) return false;
    const double len = std::sqrt(double(dir.x) * dir.x + double(dir.y) * dir.y + double(dir.z) * dir.z);
    if (!(len > 1e-12) || len > limit) return false;
    const btVector3 d(float(dir.x / len), float(dir.y / len), float(dir.z / len));
    ray.from = toBt(origin);
    ray.to = ray.from + d * maxDistance;
    ray.length = maxDistance;
    return true;
}

// Layer bits sit in each proxy's filter group (see Impl::addToWorld); triggers carry no contact
// response. Heightfields are left to castTerrain.
inline bool wanted(const btBroadphaseProxy* proxy, uint32_t mask, bool hitTriggers) {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE) return false;
    return hitTriggers || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

inline bool wanted(const BodyRecord& rec, uint32_t mask, bool hitTriggers) {
    return (layerBit(rec.layer) & mask) != 0 && (hitTriggers || !rec.trigger);
}

// A heightfield's nearest crossing with the ray, through its own grid walker (TerrainRayGrid)
// rather than Bullet's, which tests every cell under the ray's whole length. Returns the hit
// fraction of the whole ray, if below `upTo`.
bool castTerrain(const BodyRecord& rec, const btVector3& from, const btVector3& to, float upTo, float& fraction,
                 btVector3& normal) {
    const btTransform& pose = rec.object->getWorldTransform();
    // Into the shape's frame the way Bullet's own ray test goes there.
    const btTransform toLocal = pose.inverse();
    TerrainRayGrid::Hit hit;
    if (!rec.terrainRays.cast(fromBt(toLocal * from), fromBt(toLocal * to), upTo, hit)) return false;
    fraction = hit.fraction;
    normal = pose.getBasis() * toBt(hit.normal);
    return true;
}

struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(uint32_t m, bool t) : mask(m), hitTriggers(t) { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, hitTriggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    uint32_t mask;
    bool hitTriggers;
    btVector3 normal{0, 0, 0};
};

struct AllRays final : btCollisionWorld::RayResultCallback {
    struct Entry {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
        bool ours = false;  // from our own cast of a box, sphere or capsule rather than Bullet's
    };
    AllRays(uint32_t m, bool t, std::vector<Entry>& e, const PhysicsWorld::Impl& w, OwnerFilter f)
        : mask(m), hitTriggers(t), entries(e), world(w), filter(f) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return wanted(proxy, mask, hitTriggers) &&
               !filter.leavesOut(world.recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)).owner);
    }
    // Keeps the nearest hit of each body (a terrain may be crossed more than once); leaves
    // m_closestHitFraction at 1 so every body along the ray is reported.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        for (Entry& e : entries) {
            if (e.object == r.m_collisionObject) {
                if (r.m_hitFraction < e.fraction) {
                    e.fraction = r.m_hitFraction;
                    e.normal = n;
                }
                return m_closestHitFraction;
            }
        }
        entries.push_back({r.m_collisionObject, r.m_hitFraction, n, false});
        return m_closestHitFraction;
    }
    uint32_t mask;
    bool hitTriggers;
    std::vector<Entry>& entries;
    const PhysicsWorld::Impl& world;
    OwnerFilter filter;
};

// Boxes, spheres and capsules as a core box and a margin (see RoundedBoxRay.h); false for others.
bool roundedShape(const btCollisionShape* shape, RoundedBox& out) {
    switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        out.core = fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithoutMargin());
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        out.core = {};
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        out.core = {};
        out.core[capsule->getUpAxis()] = capsule->getHalfHeight();
        break;
    }
    default:
        return false;
    }
    out.margin = shape->getMargin();
    return true;
}

// Lists kept by each thread from query to query, made with room for more bodies along one ray
// than a scene's rays meet, so that a ray meeting more than any before it allocates nothing.
template <class T>
std::vector<T> scratchList() {
    std::vector<T> v;
    v.reserve(64);
    return v;
}

inline float largest(const btVector3& v) { return std::max(std::max(std::fabs(v.x()), std::fabs(v.y())), std::fabs(v.z())); }

// Whether the segment meets this one body, as Bullet's ray test of that body alone with a fresh
// closest-hit callback answers (the callback's filter already passed): boxes, spheres and capsules
// through our own cast where it is sure of that answer, the rest through Bullet. The normal is in
// the world's frame. `ours` tells which answered.
bool rayOnBody(const btCollisionObject* obj, const btVector3& from, const btVector3& to, uint32_t mask,
               bool hitTriggers, float& fraction, btVector3& normal, bool& ours) {
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& pose = obj->getWorldTransform();
    RoundedBox box;
    ours = false;
    if (roundedShape(shape, box)) {
        // Bullet rounds the points it steps through, whose coordinates reach about the ray's
        // start plus the way to the body.
        const btVector3 toBody = pose.getOrigin() - from;
        const float extent = largest(from) + largest(toBody) + largest(toBt(box.core)) + box.margin;
        const btTransform toLocal = pose.inverse();
        Vector3 n;
        switch (castRoundedBox(box, fromBt(toLocal * from), fromBt(toLocal * to), roundingSlack(extent), fraction, n)) {
        case RayAnswer::Hit:
            normal = pose.getBasis() * toBt(n);
            ours = true;
            return true;
        case RayAnswer::Miss:
            ours = true;
            return false;
        case RayAnswer::Unsure:
            break;
        }
    }
    const btTransform a(btMatrix3x3::getIdentity(), from), b(btMatrix3x3::getIdentity(), to);
    ClosestRay cb(mask, hitTriggers);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, pose, cb);
    if (!cb.m_collisionObject) return false;
    fraction = cb.m_closestHitFraction;
    normal = cb.normal;
    return true;
}

// Fractions closer than this (in metres along the ray) may come in either order from our cast
// and from Bullet's: their order is left to Bullet.
constexpr float kNearTie = 0.01f;

Vector3 unitNormal(const btVector3& n) {
    const float l2 = n.length2();
    return l2 > 1e-12f ? fromBt(n / std::sqrt(l2)) : Vector3{};
}

}  // namespace

bool PhysicsWorld::Impl::boxesCurrent(const std::vector<uint32_t>& ids) const {
    // Bullet moves dynamic bodies after it has boxed them in its step; everything else is boxed
    // where it was put (see setPose).
    for (uint32_t id : ids) {
        btCollisionObject* obj = bodies[id].object.get();
        if (obj->getInternalType() == btCollisionObject::CO_RIGID_BODY && !obj->isStaticOrKinematicObject())
            return false;
    }
    return true;
}

bool PhysicsWorld::Impl::nearestOf(const std::vector<uint32_t>& ids, const btVector3& from, const btVector3& to,
                                   uint32_t mask, bool hitTriggers, NearestBody& nearest) const {
    // Bullet's own ray test tries the bodies whose boxes in its tree the ray passes, in the
    // tree's order, keeping a hit only when strictly nearer than the last. Each body's answer
    // does not depend on the others, so with every body boxed where it stands (boxesCurrent)
    // its nearest is the nearest of theirs; only a tie needs the tree's order, and is left to it.
    // Our own cast of a box may differ from Bullet's by rounding, so a near tie counts as one.
    if (!boxesCurrent(ids)) return false;
    const float tieFraction = kNearTie / std::max((to - from).length(), 1e-6f);
    nearest = {};
    float second = 2;  // the nearest fraction after the nearest one's
    for (uint32_t id : ids) {
        const btCollisionObject* obj = bodies[id].object.get();
        if (!wanted(obj->getBroadphaseHandle(), mask, hitTriggers)) continue;
        float fraction;
        btVector3 normal;
        bool ours;
        if (!rayOnBody(obj, from, to, mask, hitTriggers, fraction, normal, ours)) continue;
        if (!nearest.object || fraction < nearest.fraction) {
            if (nearest.object) second = nearest.fraction;
            nearest = {obj, fraction, normal};
        } else {
            second = std::min(second, fraction);
        }
    }
    return !nearest.object || second - nearest.fraction > tieFraction;
}

BodyBoundsGrid::Body PhysicsWorld::Impl::boundsOf(const btCollisionObject& obj) const {
    // The layer bits and trigger flag Bullet's ray filter (wanted) reads, around the shape where
    // it stands now.
    btVector3 lo, hi;
    const btCollisionShape* shape = obj.getCollisionShape();
    const btTransform& pose = obj.getWorldTransform();
    shape->getAabb(pose, lo, hi);
    BodyBoundsGrid::Body b;
    b.box = {fromBt(lo), fromBt(hi)};
    b.layers = static_cast<uint32_t>(obj.getBroadphaseHandle()->m_collisionFilterGroup);
    b.trigger = (obj.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    b.id = static_cast<uint32_t>(obj.getUserIndex());
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // The margin lies inside a box's faces: with it, the box is its whole size.
        b.turned = true;
        b.center = fromBt(pose.getOrigin());
        for (int a = 0; a < 3; ++a) b.axes[a] = fromBt(pose.getBasis().getColumn(a));
        b.half = fromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
    }
    return b;
}

void PhysicsWorld::Impl::boundsMoved(uint32_t index) {
    // The list has room for every body the last gathering saw; past that (or for a body added
    // since, which set boundsWhole anyway) everything is gathered.
    if (!boundsWhole) {
        if (index >= movedMark.size() || movedBodies.size() == movedBodies.capacity()) {
            boundsWhole = true;
        } else if (!movedMark[index]) {
            movedMark[index] = 1;
            movedBodies.push_back(index);
        }
    }
    boundsStale.store(true, std::memory_order_release);
}

bool PhysicsWorld::Impl::gatherMoved() const {
    bool cellsChanged = false;
    for (uint32_t index : movedBodies) {
        const BodyRecord& rec = bodies[index];
        if (!rec.alive || !rec.inWorld || !rec.object->getBroadphaseHandle()) return false;
        const int32_t slot = boundsSlot[index];
        if (slot < 0) {
            if (rec.isTerrain()) continue;  // rays meet terrains on their own
            return false;
        }
        const BodyBoundsGrid::Body b = boundsOf(*rec.object);
        boundsScratch[size_t(slot)] = b;
        if (!cellsChanged && !bounds.update(size_t(slot), b)) cellsChanged = true;
    }
    if (cellsChanged) bounds.rebuild(boundsScratch);
    return true;
}

const BodyBoundsGrid& PhysicsWorld::Impl::bodyBounds() const {
    if (boundsStale.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(boundsMutex);
        if (boundsStale.load(std::memory_order_relaxed)) {
            if (boundsWhole || !gatherMoved()) {
                // Every object Bullet's ray test could look at.
                boundsScratch.clear();
                boundsSlot.assign(bodies.size(), -1);
                const btCollisionObjectArray& objects = world->getCollisionObjectArray();
                for (int i = 0; i < objects.size(); ++i) {
                    const btCollisionObject* obj = objects[i];
                    if (!obj->getBroadphaseHandle() || obj->getCollisionShape()->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
                        continue;
                    boundsSlot[size_t(obj->getUserIndex())] = int32_t(boundsScratch.size());
                    boundsScratch.push_back(boundsOf(*obj));
                }
                bounds.rebuild(boundsScratch);
                movedMark.assign(bodies.size(), 0);
                movedBodies.reserve(bodies.size());
                boundsWhole = false;
            } else {
                for (uint32_t index : movedBodies) movedMark[index] = 0;
            }
            movedBodies.clear();
            boundsStale.store(false, std::memory_order_release);
        }
    }
    return bounds;
}

std::optional<BodyHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, TriggerQuery triggers) const {
    PreparedRay ray;
    if (!prepare(origin, direction, maxDistance, ray)) return std::nullopt;
    const bool hitTriggers = triggers == TriggerQuery::Hit;
    // The ground first: everything else then only needs looking for in front of it.
    float f = 1.0f;
    const btCollisionObject* object = nullptr;
    btVector3 normal(0, 0, 0);
    for (uint32_t t : impl_->terrains) {
        const BodyRecord& rec = impl_->bodies[t];
        float tf;
        btVector3 tn;
        if (wanted(rec, layerMask, hitTriggers) && castTerrain(rec, ray.from, ray.to, f, tf, tn)) {
            f = tf;
            object = rec.object.get();
            normal = tn;
        }
    }
    // Bodies only where their boxes lie along the ray in front of the ground.
    const btVector3 end = object ? ray.from.lerp(ray.to, f) : ray.to;
    thread_local std::vector<uint32_t> near = scratchList<uint32_t>();
    if (f > 0) impl_->bodyBounds().gather(fromBt(ray.from), fromBt(end), layerMask, hitTriggers, near);
    if (f > 0 && !near.empty()) {
        // A body wins only when strictly nearer than the ground, as an equal hit goes to the ground.
        NearestBody body;
        if (!impl_->nearestOf(near, ray.from, end, layerMask, hitTriggers, body)) {
            ClosestRay cb(layerMask, hitTriggers);
            impl_->world->rayTest(ray.from, end, cb);
            body = {cb.m_collisionObject, cb.m_closestHitFraction, cb.normal};
        }
        if (body.object) {
            f *= body.fraction;
            object = body.object;
            normal = body.normal;
        }
    }
    if (!object) return std::nullopt;
    const uint32_t index = static_cast<uint32_t>(object->getUserIndex());
    BodyHit hit;
    hit.point = fromBt(ray.from.lerp(ray.to, f));
    hit.normal = unitNormal(normal);
    hit.distance = f * ray.length;
    hit.body = impl_->idOf(index);
    hit.owner = impl_->bodies[index].owner;
    return hit;
}

std::vector<BodyHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                             uint32_t layerMask, TriggerQuery triggers) const {
    std::vector<BodyHit> out;
    raycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

void PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                              TriggerQuery triggers, std::vector<BodyHit>& out, OwnerFilter filter) const {
    out.clear();
    PreparedRay ray;
    if (!prepare(origin, direction, maxDistance, ray)) return;
    thread_local std::vector<AllRays::Entry> entries = scratchList<AllRays::Entry>();
    entries.clear();
    const bool hitTriggers = triggers == TriggerQuery::Hit;
    AllRays cb(layerMask, hitTriggers, entries, *impl_, filter);
    thread_local std::vector<uint32_t> near = scratchList<uint32_t>();
    impl_->bodyBounds().gather(fromBt(ray.from), fromBt(ray.to), layerMask, hitTriggers, near);
    if (!near.empty()) {
        // Each body keeps its own nearest hit and the list is sorted after, so the order the
        // bodies are tried in changes nothing.
        if (impl_->boxesCurrent(near)) {
            for (uint32_t id : near) {
                const btCollisionObject* obj = impl_->bodies[id].object.get();
                if (!wanted(obj->getBroadphaseHandle(), layerMask, hitTriggers)) continue;
                if (filter.leavesOut(impl_->bodies[id].owner)) continue;
                float fraction;
                btVector3 normal;
                bool ours;
                if (rayOnBody(obj, ray.from, ray.to, layerMask, hitTriggers, fraction, normal, ours))
                    entries.push_back({obj, fraction, normal, ours});
            }
        } else {
            impl_->world->rayTest(ray.from, ray.to, cb);
        }
    }
    for (uint32_t t : impl_->terrains) {
        const BodyRecord& rec = impl_->bodies[t];
        float tf;
        btVector3 tn;
        if (wanted(rec, layerMask, hitTriggers) && !filter.leavesOut(rec.owner) &&
            castTerrain(rec, ray.from, ray.to, 1.0f, tf, tn))
            entries.push_back({rec.object.get(), tf, tn, false});
    }
    // Where one of our own casts comes within a hair of another hit, the order is Bullet's:
    // those bodies are asked again through Bullet.
    const float tieFraction = kNearTie / ray.length;
    for (AllRays::Entry& e : entries) {
        if (!e.ours) continue;
        const bool near = std::any_of(entries.begin(), entries.end(), [&](const AllRays::Entry& o) {
            return &o != &e && std::fabs(o.fraction - e.fraction) <= tieFraction;
        });
        if (!near) continue;
        const btTransform a(btMatrix3x3::getIdentity(), ray.from), b(btMatrix3x3::getIdentity(), ray.to);
        ClosestRay single(layerMask, hitTriggers);
        btCollisionObject* obj = const_cast<btCollisionObject*>(e.object);
        btCollisionWorld::rayTestSingle(a, b, obj, obj->getCollisionShape(), obj->getWorldTransform(), single);
        if (single.m_collisionObject) {
            e.fraction = single.m_closestHitFraction;
            e.normal = single.normal;
        } else {
            e.fraction = -1;  // Bullet misses it: dropped below
        }
        e.ours = false;
    }
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const AllRays::Entry& e) { return e.fraction < 0; }),
                  entries.end());
    // Farthest first, nearest last; equal distances by handle index.
    std::sort(entries.begin(), entries.end(), [](const AllRays::Entry& a, const AllRays::Entry& b) {
        if (a.fraction != b.fraction) return a.fraction > b.fraction;
        return a.object->getUserIndex() < b.object->getUserIndex();
    });
    out.reserve(entries.size());
    for (const AllRays::Entry& e : entries) {
        const uint32_t index = static_cast<uint32_t>(e.object->getUserIndex());
        BodyHit hit;
        hit.point = fromBt(ray.from.lerp(ray.to, e.fraction));
        hit.normal = unitNormal(e.normal);
        hit.distance = e.fraction * ray.length;
        hit.body = impl_->idOf(index);
        hit.owner = impl_->bodies[index].owner;
        out.push_back(hit);
    }
}

}  // namespace hunt
