// Trigger overlap tracking of PhysicsWorld: the broad phase (bounding boxes) proposes, a contact
// test confirms, and only changes against the previous step are reported.
#include <algorithm>

#include "engine/physics/world/PhysicsWorldImpl.h"

namespace hunt {

namespace {

// Contact callback for one pair. Bullet hands addSingleResult the points it finds; one of them at
// distance zero or below, meaning surfaces that meet or overlap, is enough to set the flag. A
// positive distance is still a gap.
struct TouchTest final : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
    bool touching = false;
};

// Compares slots and ignores generations, so a new body in a reused slot would pass for the old
// one if dropTouches had not erased the old entry first.
bool byIndex(BodyId a, BodyId b) { return a.index < b.index; }

}  // namespace

void PhysicsWorld::Impl::updateTriggers() {
    std::vector<BodyId> now;
    for (uint32_t ti = 0; ti < bodies.size(); ++ti) {
        BodyRecord& trig = bodies[ti];
        if (!trig.alive || !trig.trigger || !trig.inWorld) continue;
        auto* ghost = static_cast<btGhostObject*>(trig.object.get());
        now.clear();
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            const uint32_t oi = static_cast<uint32_t>(other->getUserIndex());
            const BodyRecord& rec = bodies[oi];
            if (!rec.alive || !rec.inWorld) continue;
            if (rec.trigger && oi < ti) continue;  // a pair of triggers is reported from the lower index
            if (!pairWanted(trig, rec)) continue;
            TouchTest test;
            world->contactPairTest(trig.object.get(), other, test);
            if (test.touching) now.push_back(idOf(oi));
        }
        // Both binary searches need index order, and the list saved in trig.touching inherits it
        // for the next step. With touching {2, 5} before and {5, 9} now, 9 gives Enter, 2 gives
        // Exit and 5 gives nothing.
        std::sort(now.begin(), now.end(), byIndex);
        const BodyId trigId = idOf(ti);
        for (BodyId id : now) {
            if (!std::binary_search(trig.touching.begin(), trig.touching.end(), id, byIndex))
                events.push_back({TriggerEventKind::Enter, trigId, id, trig.owner, bodies[id.index].owner});
        }
        // A handle that no longer resolves gets no Exit, since its owner can't be looked up any
        // more.
        for (BodyId id : trig.touching) {
            if (!std::binary_search(now.begin(), now.end(), id, byIndex) && find(id))
                events.push_back({TriggerEventKind::Exit, trigId, id, trig.owner, bodies[id.index].owner});
        }
        trig.touching = now;
    }
}

// Forgets a body in other triggers' lists without an Exit event. If it is put back and still
// touches, the next updateTriggers reports Enter again.
void PhysicsWorld::Impl::dropTouches(uint32_t index) {
    for (auto& rec : bodies) {
        if (!rec.alive || !rec.trigger || rec.touching.empty()) continue;
        rec.touching.erase(std::remove_if(rec.touching.begin(), rec.touching.end(),
                                          [index](BodyId id) { return id.index == index; }),
                           rec.touching.end());
    }
}

}  // namespace hunt
