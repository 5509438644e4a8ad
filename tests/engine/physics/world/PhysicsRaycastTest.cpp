/*
 * Checks what PhysicsWorld's ray queries return: raycast gives the nearest hit, if there is one,
 * and raycastAll gives one hit per body, farthest first. The tests place bodies at known spots,
 * cast along simple axes and compare distances worked out by hand. Layer masks, trigger handling
 * and owner filters narrow the result, and malformed rays must come back empty. No test steps the
 * world, so added, moved, disabled and removed bodies have to show in the very next query.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

namespace {

// A cube of side 1, so a ray along +z from the origin meets it 0.5 before its centre: a box at z =
// 5 is hit at 4.5.
BodyId addBox(PhysicsWorld& w, Vector3 pos, int layer = 0, void* owner = nullptr, bool trigger = false) {
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.position = pos;
    d.layer = layer;
    d.owner = owner;
    d.trigger = trigger;
    return w.addBody(std::move(d));
}

}  // namespace

TEST(PhysicsRaycast, NearestHitReportsPointNormalDistanceOwnerAndBody) {
    PhysicsWorld w;
    // Only the addresses of these ints matter: owner is an opaque pointer that the hit hands back.
    int nearOwner = 0, farOwner = 0;
    BodyId nearBox = addBox(w, {0, 0, 5}, 0, &nearOwner);
    addBox(w, {0, 0, 10}, 0, &farOwner);

    auto hit = w.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    // The normal points out of the face that was hit, back toward the ray's origin.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit->owner, &nearOwner);
    EXPECT_EQ(hit->body, nearBox);

    // An unnormalised direction is read as a direction; the length limit still holds.
    auto scaled = w.raycast({0, 0, 0}, {0, 0, 7}, 100);
    ASSERT_TRUE(scaled);
    EXPECT_NEAR(scaled->distance, 4.5f, 1e-3f);
    // The face lies at 4.5, just past this limit of 4.4.
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
}

TEST(PhysicsRaycast, AllHitsComeFarthestFirstNearestLastOneEachBody) {
    PhysicsWorld w;
    int a = 1, b = 2, c = 3;
    // Added out of distance order so that insertion order cannot pass for sorting.
    addBox(w, {0, 0, 8}, 0, &b);
    addBox(w, {0, 0, 3}, 0, &a);
    addBox(w, {0, 0, 14}, 0, &c);
    // A ridge the ray crosses twice (z = 18 and 22) is still one hit: its nearest.
    std::vector<float> heights(8 * 8, 0.0f);
    // Samples are stored row by row, with rows along z. Row 5 at a spacing of 4 puts the ridge at
    // z = 20, its top at y = 2 - 1 = 1 and the ground beside it at -1. The slopes therefore cross
    // the ray's height, y = 0, halfway between rows: at 18 and 22.
    for (int col = 0; col < 8; ++col) heights[5 * 8 + col] = 2.0f;
    BodyDesc t;
    t.shape = ShapeDesc::heightfield(8, 8, 1.0f, 4.0f, heights);
    t.position = {-3, -1, 0};
    BodyId terrain = w.addBody(std::move(t));

    auto hits = w.raycastAll({0, 0, 0}, {0, 0, 1}, 50);
    // Three boxes and the terrain. The distances run 18, 13.5, 7.5, 2.5.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].body, terrain);
    EXPECT_NEAR(hits[0].distance, 18.0f, 0.05f);
    EXPECT_EQ(hits[1].owner, &c);
    EXPECT_EQ(hits[2].owner, &b);
    EXPECT_EQ(hits[3].owner, &a);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GE(hits[i - 1].distance, hits[i].distance);
    // The last entry is the surface the first-hit query meets.
    auto first = w.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, hits.back().body);
    EXPECT_NEAR(first->distance, hits.back().distance, 1e-4f);
}

TEST(PhysicsRaycast, LayerMasks) {
    // Converting a negative int to uint32_t wraps modulo 2^32 and keeps the bit pattern, so the
    // sign becomes bit 31 and layer 31 is in the mask.
    const uint32_t scopeMask = static_cast<uint32_t>(-738197525);
    struct Case {
        int layer;
        uint32_t mask;
        bool hit;
    };
    const Case cases[] = {
        {0, kDefaultRaycastMask, true},  {2, kDefaultRaycastMask, false}, {31, kDefaultRaycastMask, true},
        {0, scopeMask, true},            {2, scopeMask, false},           {4, scopeMask, false},
        {26, scopeMask, false},          {27, scopeMask, false},          {29, scopeMask, false},
        {28, scopeMask, true},           {31, scopeMask, true},           {5, 1u << 5, true},
        {6, 1u << 5, false},             {2, kAllLayers, true},           {0, 0u, false},
    };
    // A body is seen when the bit numbered by its layer is set in the mask: 1u << 5 finds layer 5
    // but not 6, and a mask of 0 finds nothing. Both queries must agree on each row.
    for (const Case& c : cases) {
        PhysicsWorld w;
        addBox(w, {0, 0, 5}, c.layer);
        EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10, c.mask).has_value(), c.hit)
            << "layer " << c.layer << " mask " << std::hex << c.mask;
        EXPECT_EQ(w.raycastAll({0, 0, 0}, {0, 0, 1}, 10, c.mask).size(), c.hit ? 1u : 0u);
    }
}

TEST(PhysicsRaycast, TriggersAreHitUnlessTheQueryIgnoresThem) {
    PhysicsWorld w;
    BodyId trig = addBox(w, {0, 0, 3}, 0, nullptr, true);
    BodyId solid = addBox(w, {0, 0, 6});
    // With no argument for it, the query counts triggers as hits, so the nearer trigger hides the
    // solid box from the first-hit query. Ignoring triggers lets the ray through to the box
    // behind.
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10)->body, trig);
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10, kDefaultRaycastMask, TriggerQuery::Ignore)->body, solid);
    EXPECT_EQ(w.raycastAll({0, 0, 0}, {0, 0, 1}, 10).size(), 2u);
    EXPECT_EQ(w.raycastAll({0, 0, 0}, {0, 0, 1}, 10, kDefaultRaycastMask, TriggerQuery::Ignore).size(), 1u);
}

TEST(PhysicsRaycast, AllHitsLeaveOutWhatTheOwnerFilterSkips) {
    int kept = 1, skipped = 2, ground = 3;
    // Returning true leaves the body out. The lambda captures nothing; the owner to skip comes in
    // through the context pointer stored beside it in the OwnerFilter.
    const auto skip = [](void* owner, const void* context) { return owner == context; };
    // Without a moving body our own box casts answer; with one awake Bullet's ray test does.
    for (bool moving : {false, true}) {
        PhysicsWorld w;
        addBox(w, {0, 0, 3}, 0, &skipped);
        addBox(w, {0, 0, 6}, 0, &kept);
        // A dynamic box behind the others adds a third hit, at 8.5. As the world is never stepped,
        // it stays at z = 9.
        if (moving) {
            BodyDesc d;
            d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
            d.position = {0, 0, 9};
            d.motion = MotionType::Dynamic;
            d.owner = &kept;
            w.addBody(std::move(d));
        }
        BodyDesc t;
        // The surface is flat at y = 2 - 1 = 1, so the horizontal rays at y = 0 run parallel to it
        // and never meet it.
        t.shape = ShapeDesc::heightfield(8, 8, 1.0f, 4.0f, std::vector<float>(64, 2.0f));
        t.position = {-3, -1, 0};
        t.owner = &ground;
        w.addBody(std::move(t));
        const size_t boxes = moving ? 3 : 2;

        std::vector<BodyHit> hits;
        w.raycastAll({0, 0, 0}, {0, 0, 1}, 40, kDefaultRaycastMask, TriggerQuery::Hit, hits);
        EXPECT_EQ(hits.size(), boxes) << "moving " << moving;  // the ground lies below the ray
        // The same vector is passed again without being cleared. The count of boxes - 1 holds only
        // if the query replaces the old contents instead of appending to them.
        w.raycastAll({0, 0, 0}, {0, 0, 1}, 40, kDefaultRaycastMask, TriggerQuery::Hit, hits, OwnerFilter{skip, &skipped});
        ASSERT_EQ(hits.size(), boxes - 1) << "moving " << moving;
        for (const BodyHit& h : hits) EXPECT_EQ(h.owner, &kept);
        // With the box at z = 3 skipped, the nearest hit is the one at z = 6, and it still comes
        // last in the list.
        EXPECT_NEAR(hits.back().distance, 5.5f, 1e-3f);

        // Downwards onto the ground, which the filter can leave out as well.
        w.raycastAll({0, 3, 20}, {0, -1, 0}, 5, kDefaultRaycastMask, TriggerQuery::Hit, hits);
        // At z = 20 the ray is clear of the boxes, so the ground is the one body below it.
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].point.y, 1.0f, 1e-3f);
        w.raycastAll({0, 3, 20}, {0, -1, 0}, 5, kDefaultRaycastMask, TriggerQuery::Hit, hits, OwnerFilter{skip, &ground});
        EXPECT_TRUE(hits.empty());
    }
}

TEST(PhysicsRaycast, DegenerateRaysMeetNothing) {
    PhysicsWorld w;
    // The box sits right in the path of a ray from z = -5 along +z, so the rows with only a bad
    // direction or distance come back empty because the ray is refused, not because it misses.
    addBox(w, {0, 0, 0});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 origin, dir;
        float dist;
    };
    // Finite values can be refused too: the square of 1e30 does not fit in a float, so such a
    // direction cannot be normalised by its squared length. Infinite and huge distances are turned
    // down, not clamped to some longest ray.
    const Case cases[] = {
        {"zero direction", {0, 0, -5}, {0, 0, 0}, 10},
        {"nan direction", {0, 0, -5}, {nan, 0, 1}, 10},
        {"infinite direction", {0, 0, -5}, {0, 0, inf}, 10},
        {"huge direction", {0, 0, -5}, {0, 0, 1e30f}, 10},
        {"zero distance", {0, 0, -5}, {0, 0, 1}, 0},
        {"negative distance", {0, 0, -5}, {0, 0, 1}, -10},
        {"nan distance", {0, 0, -5}, {0, 0, 1}, nan},
        {"infinite distance", {0, 0, -5}, {0, 0, 1}, inf},
        {"huge distance", {0, 0, -5}, {0, 0, 1}, 1e30f},
        {"nan origin", {nan, 0, -5}, {0, 0, 1}, 10},
        {"huge origin", {0, 0, -1e20f}, {0, 0, 1}, 10},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(w.raycast(c.origin, c.dir, c.dist)) << c.name;
        EXPECT_TRUE(w.raycastAll(c.origin, c.dir, c.dist).empty()) << c.name;
    }
    EXPECT_TRUE(w.raycast({0, 0, -5}, {0, 0, 1}, 10));  // the same world answers a sound ray
}

TEST(PhysicsRaycast, DisabledRemovedAndMovedBodies) {
    PhysicsWorld w;
    BodyId box = addBox(w, {0, 0, 5});
    w.setEnabled(box, false);
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 10));
    w.setEnabled(box, true);
    EXPECT_TRUE(w.raycast({0, 0, 0}, {0, 0, 1}, 10));

    // A static body placed elsewhere is found there at once, without a step.
    w.setPose(box, {0, 20, 5}, Quaternion{});
    EXPECT_FALSE(w.raycast({0, 0, 0}, {0, 0, 1}, 10));
    EXPECT_TRUE(w.raycast({0, 20, 0}, {0, 0, 1}, 10));

    w.removeBody(box);
    EXPECT_FALSE(w.contains(box));
    EXPECT_FALSE(w.raycast({0, 20, 0}, {0, 0, 1}, 10));
    // The slot is reused, but the old handle does not reach the new body.
    BodyId other = addBox(w, {0, 0, 5});
    // The index is the same but the ids differ, so a BodyId holds more than its slot. That is why
    // disabling through the old id must leave the new body enabled.
    EXPECT_EQ(other.index, box.index);
    EXPECT_NE(other, box);
    w.setEnabled(box, false);
    EXPECT_TRUE(w.isEnabled(other));
    EXPECT_EQ(w.raycast({0, 0, 0}, {0, 0, 1}, 10)->body, other);
}

TEST(PhysicsRaycast, HeightfieldAndMeshSitWhereTheirSamplesSay) {
    PhysicsWorld w;
    // 3x3 samples, 2 m apart, sample (1, 1) raised to 4.
    std::vector<float> h = {0, 0, 0, 0, 4, 0, 0, 0, 1};
    BodyDesc t;
    t.shape = ShapeDesc::heightfield(3, 3, 2.0f, 2.0f, h);
    t.position = {10, 1, 20};
    w.addBody(std::move(t));
    // Sample (1, 1) lies one spacing of 2 from the body's position on each axis, at x = 12, z =
    // 22, and its height is 1 + 4 = 5.
    auto peak = w.raycast({12, 50, 22}, {0, -1, 0}, 100);
    ASSERT_TRUE(peak);
    EXPECT_NEAR(peak->point.y, 5.0f, 1e-3f);
    // The last sample, height 1, belongs to the far corner (14, 24). The ray comes down 1 cm
    // inside both edges, where the surface is slightly lower, hence the wider tolerance.
    auto corner = w.raycast({13.99f, 50, 23.99f}, {0, -1, 0}, 100);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->point.y, 1.0f + 1.0f, 0.05f);
    EXPECT_FALSE(w.raycast({9, 50, 22}, {0, -1, 0}, 100));  // off the grid

    BodyDesc m;
    // The order 0, 1, 2 makes the triangle's normal point up: (0, 0, 4) x (4, 0, 0) = (0, 16, 0).
    // The ray lands at local (1, 0, 1), inside the triangle.
    m.shape = ShapeDesc::triangleMesh({{0, 0, 0}, {0, 0, 4}, {4, 0, 0}}, {0, 1, 2});
    m.position = {-10, 3, -10};
    w.addBody(std::move(m));
    auto onMesh = w.raycast({-9, 10, -9}, {0, -1, 0}, 100);
    ASSERT_TRUE(onMesh);
    EXPECT_NEAR(onMesh->point.y, 3.0f, 1e-3f);
    EXPECT_NEAR(onMesh->normal.y, 1.0f, 1e-3f);
}
