// Ray queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace hunt {

namespace {

// A ray checked and normalised by prepare. Bullet reports hits as fractions between from and to,
// and length turns such a fraction back into a distance.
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
    // Doubles can square any finite float, while a component of 1e20 squared in float would
    // overflow to infinity.
    const double len = std::sqrt(double(dir.x) * dir.x + double(dir.y) * dir.y + double(dir.z) * dir.z);
    if (!(len > 1e-12) || len > limit) return false;
    // The unit direction puts the end point maxDistance away, however long dir was. Direction (0,
    // 0, 2) with maxDistance 50 from the origin ends at (0, 0, 50); a hit at fraction 0.2 is then
    // 10 units away.
    const btVector3 d(float(dir.x / len), float(dir.y / len), float(dir.z / len));
    ray.from = toBt(origin);
    ray.to = ray.from + d * maxDistance;
    ray.length = maxDistance;
    return true;
}

// Layer bits sit in each proxy's filter group (see Impl::addToWorld); triggers carry no contact
// response.
inline bool wanted(const btBroadphaseProxy* proxy, uint32_t mask, bool hitTriggers) {
    // The group is compared as unsigned so that bit 31 acts as an ordinary layer bit. Group 0x100
    // passes mask 0x300 but not mask 0x200.
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    if (hitTriggers) return true;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
}

// Keeps one hit, the nearest. Its needsCollision replaces Bullet's own group and mask test with
// the layer and trigger filter.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    ClosestRay(uint32_t m, bool t) : mask(m), hitTriggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, hitTriggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Shortening the closest fraction makes Bullet skip whatever lies farther along, so a
        // reported hit can overwrite the last without a comparison.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // A direction needs only the body's rotation, so the basis is applied without the
        // position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    uint32_t mask;
    bool hitTriggers;
    btVector3 normal{0, 0, 0};
};

// Collects one entry per body in a list owned by the caller, in whatever order Bullet meets them.
// Sorting is left to raycastAll.
struct AllRays final : btCollisionWorld::RayResultCallback {
    struct Entry {
        const btCollisionObject* object;
        float fraction;
        btVector3 normal;
    };
    AllRays(uint32_t m, bool t, std::vector<Entry>& e) : mask(m), hitTriggers(t), entries(e) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, hitTriggers); }
    // Keeps the nearest hit of each body (a terrain may be crossed more than once); leaves
    // m_closestHitFraction at 1 so every body along the ray is reported.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        for (Entry& e : entries) {
            if (e.object == r.m_collisionObject) {
                // Hits of one body can arrive in any order: 0.6 followed by 0.3 leaves 0.3 with
                // its own normal.
                if (r.m_hitFraction < e.fraction) {
                    e.fraction = r.m_hitFraction;
                    e.normal = n;
                }
                return m_closestHitFraction;
            }
        }
        entries.push_back({r.m_collisionObject, r.m_hitFraction, n});
        return m_closestHitFraction;
    }
    uint32_t mask;
    bool hitTriggers;
    std::vector<Entry>& entries;
};

Vector3 unitNormal(const btVector3& n) {
    // Below a length of about 1e-6 the zero vector is returned, as dividing by a zero length would
    // give NaN.
    const float l2 = n.length2();
    return l2 > 1e-12f ? fromBt(n / std::sqrt(l2)) : Vector3{};
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask, TriggerQuery triggers) const {
    PreparedRay ray;
    if (!prepare(origin, direction, maxDistance, ray)) return std::nullopt;
    ClosestRay cb(layerMask, triggers == TriggerQuery::Hit);
    impl_->world->rayTest(ray.from, ray.to, cb);
    if (!cb.m_collisionObject) return std::nullopt;
    const float f = cb.m_closestHitFraction;
    // The user index of a collision object is its slot in impl_->bodies, and from that slot come
    // both the handle and the owner.
    const uint32_t index = static_cast<uint32_t>(cb.m_collisionObject->getUserIndex());
    RayHit hit;
    hit.point = fromBt(ray.from.lerp(ray.to, f));
    hit.normal = unitNormal(cb.normal);
    hit.distance = f * ray.length;
    hit.body = impl_->idOf(index);
    hit.owner = impl_->bodies[index].owner;
    return hit;
}

std::vector<RayHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                             uint32_t layerMask, TriggerQuery triggers) const {
    std::vector<RayHit> out;
    raycastAll(origin, direction, maxDistance, layerMask, triggers, out);
    return out;
}

void PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                              TriggerQuery triggers, std::vector<RayHit>& out) const {
    // Cleared first, so a refused ray yields an empty list and not the results of an earlier call.
    out.clear();
    PreparedRay ray;
    if (!prepare(origin, direction, maxDistance, ray)) return;
    // Reused per thread to save allocations. Object pointers left over from one call are dropped
    // by clear() before the next use.
    thread_local std::vector<AllRays::Entry> entries;
    entries.clear();
    AllRays cb(layerMask, triggers == TriggerQuery::Hit, entries);
    impl_->world->rayTest(ray.from, ray.to, cb);
    // Farthest first, nearest last; equal distances by handle index.
    std::sort(entries.begin(), entries.end(), [](const AllRays::Entry& a, const AllRays::Entry& b) {
        // Fractions 0.2, 0.7 and 0.5 come out as 0.7, 0.5, 0.2. The index settles ties because
        // std::sort does not preserve their order, so the result does not depend on Bullet's
        // traversal.
        if (a.fraction != b.fraction) return a.fraction > b.fraction;
        return a.object->getUserIndex() < b.object->getUserIndex();
    });
    out.reserve(entries.size());
    for (const AllRays::Entry& e : entries) {
        const uint32_t index = static_cast<uint32_t>(e.object->getUserIndex());
        RayHit hit;
        hit.point = fromBt(ray.from.lerp(ray.to, e.fraction));
        hit.normal = unitNormal(e.normal);
        hit.distance = e.fraction * ray.length;
        hit.body = impl_->idOf(index);
        hit.owner = impl_->bodies[index].owner;
        out.push_back(hit);
    }
}

}  // namespace hunt
