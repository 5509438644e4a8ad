// Rays leave Bullet out when the segment passes no body's box: the grid of boxes may answer "may
// meet" too often, never too seldom, and the world keeps it in step with every body that moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "engine/physics/world/BodyBoundsGrid.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/physics/world/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

using namespace hunt;

namespace {

// Whether the segment touches the box widened by `grow`, by plain slabs.
bool segmentTouches(const Aabb& box, Vector3 from, Vector3 to, float grow) {
    float t0 = 0, t1 = 1;
    for (int a = 0; a < 3; ++a) {
        const float lo = box.min[a] - grow, hi = box.max[a] + grow, d = to[a] - from[a];
        if (d == 0) {
            if (from[a] < lo || from[a] > hi) return false;
            continue;
        }
        float ta = (lo - from[a]) / d, tb = (hi - from[a]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 <= t1;
}

BodyBoundsGrid::Body body(Vector3 min, Vector3 max, uint32_t layers, bool trigger) {
    BodyBoundsGrid::Body b;
    b.box = {min, max};
    b.layers = layers;
    b.trigger = trigger;
    return b;
}

TEST(BodyBoundsGrid, NeverMissesABoxTheSegmentTouches) {
    // Small boxes strewn over a field, a few long walls and one box without finite bounds kept
    // out of layer 0, so that cells, the boxes tried for every segment and degenerate boxes all
    // take part.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-60, 60), height(-10, 20), size(0.05f, 3), unit(-1, 1);
    std::vector<BodyBoundsGrid::Body> bodies;
    for (int i = 0; i < 300; ++i) {
        const Vector3 c{across(rng), height(rng), across(rng)}, h{size(rng), size(rng), size(rng)};
        bodies.push_back(body(c - h, c + h, 1u << (i % 4), i % 7 == 0));
    }
    bodies.push_back(body({-50, 0, 10}, {50, 5, 11}, 1, false));  // a wall across the field
    bodies.push_back(body({30, -5, -55}, {31, 0, 55}, 2, false));  // and one along it
    bodies.push_back(body({5, 5, 5}, {5, 5, 5}, 1, false));        // a point
    bodies.push_back(body({0, 0, 0}, {INFINITY, 1, 1}, 1u << 5, false));
    BodyBoundsGrid grid;
    grid.rebuild(bodies);

    int touching = 0, clear = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 from{across(rng), height(rng), across(rng)};
        Vector3 dir{unit(rng), unit(rng) * (i % 3 == 0 ? 0.f : 1.f), unit(rng)};
        if (i % 11 == 0) dir = {0, -1, 0};  // straight down: no stretch over X or Z
        const float length = i % 2 ? 5 + 10 * std::abs(unit(rng)) : 150 * std::abs(unit(rng));
        const Vector3 to = from + dir * length;
        const uint32_t mask = i % 5 == 0 ? kAllLayers : (1u << (i % 4));
        const bool triggers = i % 2 == 0;
        bool touches = false, near = false;
        for (const auto& b : bodies) {
            if ((b.layers & mask) == 0 || (b.trigger && !triggers)) continue;
            touches = touches || segmentTouches(b.box, from, to, 0);
            // A box without finite bounds stands for everything.
            near = near || segmentTouches(b.box, from, to, 0.5f) || !std::isfinite(b.box.max.x);
        }
        const bool may = grid.mayMeet(from, to, mask, triggers);
        if (touches) {
            ++touching;
            EXPECT_TRUE(may) << "segment " << i << " touches a box the grid does not report";
        } else if (!near) {
            ++clear;
            EXPECT_FALSE(may) << "segment " << i << " passes every box by half a metre";
        }
    }
    // Both kinds occur often enough for the checks to mean something.
    EXPECT_GT(touching, 1000);
    EXPECT_GT(clear, 5000);
}

// Boxes put elsewhere one by one (a little, as bones move, or far, as a teleport) meet the same
// segments as the same boxes in a grid built afresh.
TEST(BodyBoundsGrid, BoxesMovedOneByOneMeetWhatARebuiltGridMeets) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-60, 60), size(0.1f, 2), unit(-1, 1);
    std::vector<BodyBoundsGrid::Body> bodies;
    for (int i = 0; i < 150; ++i) {
        const Vector3 c{across(rng), 3 * unit(rng), across(rng)}, h{size(rng), size(rng), size(rng)};
        bodies.push_back(body(c - h, c + h, 1u << (i % 3), i % 9 == 0));
        bodies.back().id = uint32_t(1000 + i);
    }
    BodyBoundsGrid grid;
    grid.rebuild(bodies);
    int updated = 0, refused = 0;
    std::vector<uint32_t> got, want;
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 12; ++k) {
            const size_t i = size_t(rng() % bodies.size());
            Vector3 shift{0.3f * unit(rng), 0.3f * unit(rng), 0.3f * unit(rng)};
            if (k % 4 == 0) shift = {across(rng), 0, across(rng)};             // far across the field
            if (round % 10 == 9 && k == 0) shift = {90 * unit(rng), 0, 90};  // out past its edge
            bodies[i].box = {bodies[i].box.min + shift, bodies[i].box.max + shift};
            if (grid.update(i, bodies[i])) {
                ++updated;
            } else {
                ++refused;
                grid.rebuild(bodies);
            }
        }
        BodyBoundsGrid fresh;
        fresh.rebuild(bodies);
        for (int r = 0; r < 300; ++r) {
            const Vector3 from{across(rng), 4 * unit(rng), across(rng)};
            const Vector3 to = from + Vector3{unit(rng), 0.2f * unit(rng), unit(rng)} * (r % 2 ? 8.f : 120.f);
            const uint32_t mask = r % 3 ? kAllLayers : 0b101;
            grid.gather(from, to, mask, r % 2 == 0, got);
            fresh.gather(from, to, mask, r % 2 == 0, want);
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            ASSERT_EQ(got, want) << "round " << round << ", segment " << r;
            EXPECT_EQ(grid.mayMeet(from, to, mask, r % 2 == 0), !want.empty()) << "round " << round << ", segment " << r;
        }
    }
    // Moves in place, into the boxes tried for every segment, and ones only a rebuild takes.
    EXPECT_GT(updated, 100);
    EXPECT_GT(refused, 3);
}

TEST(BodyBoundsGrid, MasksAndTriggersDecideWhichBoxesCount) {
    BodyBoundsGrid grid;
    grid.rebuild({body({-1, -1, 4}, {1, 1, 6}, 1u << 3, false), body({-1, -1, 9}, {1, 1, 11}, 1u << 4, true)});
    const Vector3 from{0, 0, 0};
    struct Case {
        Vector3 to;
        uint32_t mask;
        bool triggers, may;
    } cases[] = {
        {{0, 0, 20}, kAllLayers, true, true},
        {{0, 0, 20}, 1u << 4, false, false},     // only the trigger is on layer 4
        {{0, 0, 20}, 1u << 4, true, true},
        {{0, 0, 20}, ~(1u << 3) & ~(1u << 4), true, false},
        {{0, 0, 3.9f}, kAllLayers, true, false},  // stops short of the first box
        {{0, 20, 20}, kAllLayers, true, false},   // climbs over both
        {{0, 0, 7}, 1u << 3, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.mayMeet(from, c.to, c.mask, c.triggers), c.may) << c.to.z << " " << c.mask << " " << c.triggers;
    BodyBoundsGrid empty;
    EXPECT_FALSE(empty.mayMeet(from, {0, 0, 20}, kAllLayers, true));
}

// Bullet's own answers over the whole ray (made as the query makes it), with the flags our
// queries use: the nearest hit, and every body met, nearest last.
struct BulletHit {
    BodyId body;
    float distance;
    Vector3 normal;
};

btVector3 bulletEnd(Vector3 from, Vector3 dir, float length) {
    const double dl = std::sqrt(double(dir.x) * dir.x + double(dir.y) * dir.y + double(dir.z) * dir.z);
    return toBt(from) + btVector3(float(dir.x / dl), float(dir.y / dl), float(dir.z / dl)) * length;
}

// Bullet's own callbacks, seeing only bodies on the mask's layers, and triggers when asked.
template <class Callback>
struct Filtered : Callback {
    Filtered(const btVector3& a, const btVector3& b, uint32_t m, bool t) : Callback(a, b), mask(m), triggers(t) {
        this->m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (uint32_t(proxy->m_collisionFilterGroup) & mask) != 0 &&
               (triggers || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0);
    }
    uint32_t mask;
    bool triggers;
};

std::optional<BulletHit> bulletNearest(const PhysicsWorld& world, Vector3 from, Vector3 dir, float length,
                                       uint32_t mask, bool triggers) {
    const btVector3 a = toBt(from), b = bulletEnd(from, dir, length);
    Filtered<btCollisionWorld::ClosestRayResultCallback> cb(a, b, mask, triggers);
    world.impl().world->rayTest(a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    const uint32_t index = uint32_t(cb.m_collisionObject->getUserIndex());
    return BulletHit{world.impl().idOf(index), cb.m_closestHitFraction * length, fromBt(cb.m_hitNormalWorld.normalized())};
}

std::vector<BodyId> bulletAll(const PhysicsWorld& world, Vector3 from, Vector3 dir, float length, uint32_t mask,
                              bool triggers) {
    const btVector3 a = toBt(from), b = bulletEnd(from, dir, length);
    Filtered<btCollisionWorld::AllHitsRayResultCallback> cb(a, b, mask, triggers);
    world.impl().world->rayTest(a, b, cb);
    std::vector<std::pair<float, uint32_t>> order;
    for (int k = 0; k < cb.m_collisionObjects.size(); ++k)
        order.emplace_back(cb.m_hitFractions[k], uint32_t(cb.m_collisionObjects[k]->getUserIndex()));
    std::sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first != y.first ? x.first > y.first : x.second < y.second; });
    std::vector<BodyId> ids;
    for (const auto& [f, index] : order) ids.push_back(world.impl().idOf(index));
    return ids;
}

TEST(BodyBoundsGrid, WorldRaysAgreeWithBulletAsBodiesComeMoveAndGo) {
    PhysicsWorld world;
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> across(-30, 30), size(0.2f, 1.5f), unit(-1, 1);
    std::vector<BodyId> still, falling;
    for (int i = 0; i < 60; ++i) {
        BodyDesc d;
        if (i % 3 == 0)
            d.shape = ShapeDesc::sphere(size(rng));
        else if (i % 5 == 1)
            d.shape = ShapeDesc::capsule(size(rng), 4 * size(rng), i % 3);
        else
            d.shape = ShapeDesc::box({size(rng), size(rng), size(rng)});
        d.position = {across(rng), 3 * size(rng), across(rng)};
        const Vector3 axis{unit(rng), 1, unit(rng)};
        d.rotation = Quaternion::angleAxis(across(rng) * 6, axis.normalized());
        d.layer = i % 3;
        d.trigger = i % 7 == 3 && i % 4 != 0;
        if (i % 4 == 0) {
            d.motion = MotionType::Dynamic;
            d.position.y += 10;
            falling.push_back(world.addBody(std::move(d)));
        } else {
            still.push_back(world.addBody(std::move(d)));
        }
    }
    // Boxes, spheres and capsules are cast by our own code where it is sure of Bullet's answer:
    // the same bodies hit or missed, each point within Bullet's millimetre, the same normal, and
    // the all-hits list in Bullet's order.
    auto compare = [&](const char* stage) {
        int hits = 0;
        std::mt19937 rays(3);
        for (int i = 0; i < 3000; ++i) {
            const Vector3 from{across(rays), 1 + 4 * std::abs(unit(rays)), across(rays)};
            Vector3 dir{unit(rays), 0.3f * unit(rays), unit(rays)};
            if (dir.sqrMagnitude() < 1e-4f) dir = {1, 0, 0};
            const float length = 5 + 40 * std::abs(unit(rays));
            // Every layer, or some of them; triggers met or not.
            const uint32_t masks[] = {kAllLayers, 0b101, 0b010};
            const uint32_t mask = masks[i % 3];
            const bool triggers = i % 2 == 0;
            const TriggerQuery query = triggers ? TriggerQuery::Hit : TriggerQuery::Ignore;
            const auto want = bulletNearest(world, from, dir, length, mask, triggers);
            const auto got = world.raycast(from, dir, length, mask, query);
            ASSERT_EQ(want.has_value(), got.has_value()) << stage << ", ray " << i;
            const auto all = world.raycastAll(from, dir, length, mask, query);
            std::vector<BodyId> allIds;
            for (const BodyHit& h : all) allIds.push_back(h.body);
            EXPECT_EQ(allIds, bulletAll(world, from, dir, length, mask, triggers)) << stage << ", ray " << i;
            if (!want) continue;
            ++hits;
            EXPECT_EQ(got->body, want->body) << stage << ", ray " << i;
            // Bullet stops within a millimetre of the surface (see RoundedBoxRayTest.cpp).
            const float apart = std::fabs(got->distance - want->distance);
            EXPECT_LE(apart * std::fabs(Vector3::dot(want->normal, dir.normalized())), 1e-3f) << stage << ", ray " << i;
            EXPECT_LE(apart, 5e-3f) << stage << ", ray " << i;
            EXPECT_GT(Vector3::dot(got->normal, want->normal), 0.9999f) << stage << ", ray " << i;
        }
        EXPECT_GT(hits, 100) << stage;
    };
    compare("as placed");
    for (int i = 0; i < 30; ++i) world.step(1.0f / 60);  // the dynamic ones fall through the air
    compare("after falling");
    for (size_t i = 0; i < still.size(); i += 3)
        world.setPose(still[i], {across(rng), 2, across(rng)}, Quaternion::angleAxis(40, Vector3::up()));
    compare("after teleports");
    for (size_t i = 1; i < still.size(); i += 4) world.removeBody(still[i]);
    for (size_t i = 2; i < still.size(); i += 4) world.setEnabled(still[i], false);
    compare("after removals");
    for (size_t i = 2; i < still.size(); i += 4) world.setEnabled(still[i], true);
    world.setShape(still[0], ShapeDesc::box({6, 6, 6}));
    compare("after a shape grew");
}

}  // namespace
