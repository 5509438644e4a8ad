/*
 * Forwards static calls to the PhysicsSystem of the current engine and translates its world's hits
 * into RaycastHit. Each call looks the system up afresh through system(), which installs it if
 * needed and gives null when no engine is current; getters then answer with defaults and setters
 * do nothing. Ray calls limit their length with reach(), take trigger handling from
 * queriesHitTriggers, and convert results with fill().
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

namespace {

PhysicsSystem* system() {
    Engine* e = Engine::currentOrNull();
    return e ? &PhysicsSystem::of(*e) : nullptr;
}

// Infinity becomes kMaxRayDistance, since the world refuses lengths that are infinite or above
// that limit. NaN becomes 0, which it refuses as well.
float reach(float maxDistance) {
    if (std::isnan(maxDistance)) return 0;
    return std::min(maxDistance, PhysicsWorld::kMaxRayDistance);
}

TriggerQuery triggers(const PhysicsSystem& s) {
    return s.queriesHitTriggers ? TriggerQuery::Hit : TriggerQuery::Ignore;
}

void fill(RaycastHit& out, const BodyHit& in) {
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    // The cast relies on the owner pointer of a body being a Collider.
    auto* c = static_cast<Collider*>(in.owner);
    out.collider = c;
    out.rigidbody = c ? c->attachedRigidbody() : nullptr;
    // A collider under a Rigidbody reports the Rigidbody's transform, not its own.
    out.transform = out.rigidbody ? out.rigidbody->transform() : (c ? c->transform() : nullptr);
}

// Kept per thread so that its capacity is reused between raycastAll calls.
thread_local std::vector<BodyHit> scratch;

}  // namespace

Vector3 Physics::gravity() {
    PhysicsSystem* s = system();
    return s ? s->world().gravity() : Vector3{0, -9.81f, 0};
}

void Physics::setGravity(Vector3 g) {
    if (PhysicsSystem* s = system()) s->world().setGravity(g);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    // The world stores which layers collide, the reverse of ignore, hence the negation.
    if (PhysicsSystem* s = system()) s->world().setLayerCollision(a, b, !ignore);
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    PhysicsSystem* s = system();
    return s && !s->world().layersCollide(a, b);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* s = system();
    return !s || s->queriesHitTriggers;
}

void Physics::setQueriesHitTriggers(bool hit) {
    if (PhysicsSystem* s = system()) s->queriesHitTriggers = hit;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t mask) {
    PhysicsSystem* s = system();
    if (!s) return false;
    auto r = s->world().raycast(origin, direction, reach(maxDistance), mask, triggers(*s));
    // On a miss the caller's hit is left unchanged.
    if (!r) return false;
    fill(hit, *r);
    return true;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask) {
    PhysicsSystem* s = system();
    return s && s->world().raycast(origin, direction, reach(maxDistance), mask, triggers(*s)).has_value();
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask) {
    std::vector<RaycastHit> out;
    raycastAll(origin, direction, out, maxDistance, mask);
    return out;
}

int Physics::raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                        uint32_t mask) {
    // Cleared before the engine check, so a call without an engine leaves no old hits behind.
    hits.clear();
    PhysicsSystem* s = system();
    if (!s) return 0;
    s->world().raycastAll(origin, direction, reach(maxDistance), mask, triggers(*s), scratch);
    hits.resize(scratch.size());
    for (size_t i = 0; i < scratch.size(); ++i) fill(hits[i], scratch[i]);
    return static_cast<int>(hits.size());
}

}  // namespace hunt
