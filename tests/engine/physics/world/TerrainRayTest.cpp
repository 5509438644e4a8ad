// Rays against heightfields go through our own grid walker; Bullet's heightfield ray test is the
// reference it must agree with.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "engine/math/HeightField.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/physics/world/PhysicsWorldImpl.h"

using namespace hunt;

namespace {

struct Reference {
    bool hit = false;
    Vector3 point, normal;
};

// Bullet's own answer for the ray against one heightfield body.
Reference bulletRay(const PhysicsWorld& world, BodyId body, Vector3 from, Vector3 to) {
    const BodyRecord& rec = world.impl().bodies[body.index];
    btCollisionWorld::ClosestRayResultCallback cb(toBt(from), toBt(to));
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(toBt(from));
    b.setOrigin(toBt(to));
    btCollisionWorld::rayTestSingle(a, b, rec.object.get(), rec.shape.get(), rec.object->getWorldTransform(), cb);
    Reference r;
    r.hit = cb.hasHit();
    if (r.hit) {
        r.point = fromBt(cb.m_hitPointWorld);
        r.normal = fromBt(cb.m_hitNormalWorld.normalized());
    }
    return r;
}

std::string describe(const Reference& want, const BodyHit& got) {
    std::ostringstream o;
    o << " at (" << want.point.x << ", " << want.point.y << ", " << want.point.z << ") against ("
      << got.point.x << ", " << got.point.y << ", " << got.point.z << "), normals (" << want.normal.x << ", "
      << want.normal.y << ", " << want.normal.z << ") and (" << got.normal.x << ", " << got.normal.y << ", "
      << got.normal.z << ")";
    return o.str();
}

TEST(TerrainRays, AgreeWithBulletOnRandomRays) {
    // A seeded valley as the game makes them, placed off the origin and turned, so the walker's
    // frame handling is checked as well as its cells.
    HeightGrid grid = HeightField::generate(7, 200, 129, 20);
    PhysicsWorld world;
    BodyDesc t;
    t.shape = ShapeDesc::heightfield(grid.columns, grid.rows, grid.cellSize, grid.cellSize, grid.heights);
    t.shape.center = grid.origin;
    t.position = {30, -4, -12};
    t.rotation = Quaternion::angleAxis(25, Vector3::up());
    const BodyId ground = world.addBody(std::move(t));

    std::mt19937 rng(99);
    std::uniform_real_distribution<float> across(-130, 130), height(-30, 60), unit(-1, 1), length(0.5f, 400);
    std::uniform_real_distribution<float> pitch(-0.7f, 0.05f), turn(0, 6.2831853f);
    int hits = 0, mismatches = 0;
    for (int i = 0; i < 100000; ++i) {
        Vector3 from, dir;
        if (i % 2 == 0) {
            // Eye-level shots: just above the ground, nearly level, as a hunter looks.
            const float x = across(rng) * 0.7f, z = across(rng) * 0.7f;
            auto below = world.raycast({x, 200, z}, Vector3::down(), 400);
            from = {x, (below ? below->point.y : 0) + 1.7f, z};
            const float p = pitch(rng), yaw = turn(rng);
            dir = {std::cos(p) * std::sin(yaw), std::sin(p), std::cos(p) * std::cos(yaw)};
        } else {
            // Anywhere in and around the valley, above and below its surface, any direction.
            from = {across(rng), height(rng), across(rng)};
            do dir = {unit(rng), unit(rng), unit(rng)};
            while (dir.sqrMagnitude() < 0.01f || dir.sqrMagnitude() > 1);
            dir = dir.normalized();
        }
        const float len = length(rng);
        // The segment exactly as the query makes it from the direction and length.
        const double dl = std::sqrt(double(dir.x) * dir.x + double(dir.y) * dir.y + double(dir.z) * dir.z);
        const btVector3 end = toBt(from) + btVector3(float(dir.x / dl), float(dir.y / dl), float(dir.z / dl)) * len;
        const Reference want = bulletRay(world, ground, from, fromBt(end));
        const auto got = world.raycast(from, dir, len);
        const auto all = world.raycastAll(from, dir, len);
        bool same = want.hit == got.has_value() && all.size() == (want.hit ? 1u : 0u);
        if (same && want.hit) {
            hits++;
            same = (got->point - want.point).magnitude() <= 1e-3f &&
                   Vector3::dot(got->normal, want.normal) > 0.9999f &&
                   (all.back().point - want.point).magnitude() <= 1e-3f && got->body == ground;
        }
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << "ray " << i << " from (" << from.x << ", " << from.y << ", " << from.z << ") along ("
                          << dir.x << ", " << dir.y << ", " << dir.z << ") for " << len << ": Bullet "
                          << (want.hit ? "hits" : "misses") << ", ours " << (got ? "hits" : "misses")
                          << (want.hit && got ? describe(want, *got) : std::string());
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(hits, 40000);  // most rays meet the ground: the comparison is not of misses alone
}

// The ground and other bodies meet in one answer by distance: a box in front of a hill is hit
// first, a box behind it is not, and all hits still come farthest first.
TEST(TerrainRays, GroundAndBodiesMergeByDistance) {
    std::vector<float> h(33 * 33, 0.f);
    for (int r = 0; r < 33; ++r)
        for (int c = 14; c <= 18; ++c) h[r * 33 + c] = 6.f;  // a ridge across x = 14..18
    PhysicsWorld world;
    BodyDesc t;
    t.shape = ShapeDesc::heightfield(33, 33, 1, 1, h);
    const BodyId ground = world.addBody(std::move(t));
    auto box = [&](Vector3 at) {
        BodyDesc b;
        b.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
        b.position = at;
        return world.addBody(std::move(b));
    };
    const BodyId front = box({10, 2, 16}), behind = box({24, 2, 16});
    struct Case {
        Vector3 from;
        BodyId first;
        float distance;
        size_t all;
    } cases[] = {
        {{2, 2, 16}, front, 7.5f, 3},      // box, ridge face at x = 13, box behind
        {{11, 2, 16}, ground, 13.333f - 11, 2},  // past the front box: the ridge's slope, then the far box
        {{20, 2, 16}, behind, 3.5f, 1},    // beyond the ridge
    };
    for (const Case& c : cases) {
        auto first = world.raycast(c.from, Vector3::right(), 40);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->body, c.first) << c.from.x;
        EXPECT_NEAR(first->distance, c.distance, 0.3f) << c.from.x;
        auto all = world.raycastAll(c.from, Vector3::right(), 40);
        ASSERT_EQ(all.size(), c.all) << c.from.x;
        EXPECT_EQ(all.back().body, first->body);
        for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i - 1].distance, all[i].distance);
    }
}

}  // namespace
