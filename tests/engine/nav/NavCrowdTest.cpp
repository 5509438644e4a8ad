/*
 * Walks agents over a baked test terrain with a block in it and checks how the crowd steers,
 * brakes, turns and separates them. A single mesh is baked on first use and shared, while each
 * test makes its own crowd, so agents never carry over. The usual order is to add an agent, give
 * it a destination, then step the crowd with update(), since movement happens only there. runFor
 * does the stepping and can check position and velocity after every step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavTestTerrain.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

using namespace hunt;

namespace {

constexpr float kDt = 0.05f;

// Baked on the first call and kept until the program ends, so it outlives every crowd built on it.
// It is handed out as const because the tests share it.
const NavMesh& mesh() {
    static auto nav = NavMesh::bake(navtest::terrain(), {});
    return *nav;
}

// Runs the crowd for `seconds`, checking every step on the way.
template <class Check>
void runFor(NavCrowd& crowd, int id, float seconds, Check check) {
    // Takes about seconds / kDt steps, so 15 s is some 300; rounding in the float sum may add one.
    // The check runs after each update, so the starting state is not seen by it.
    for (float t = 0; t < seconds; t += kDt) {
        crowd.update(kDt);
        check(crowd.position(id), crowd.velocity(id));
    }
}

void runFor(NavCrowd& crowd, int id, float seconds) {
    runFor(crowd, id, seconds, [](Vector3, Vector3) {});
}

}  // namespace

TEST(NavCrowd, WalksRoundTheBlockOnTheGroundWithinItsLimits) {
    NavCrowd crowd(mesh());
    NavAgentParams p;
    p.speed = 4;
    p.acceleration = 6;
    // The agent is added at y = 3 and has to be snapped down to the surface, as the height check
    // shows.
    const int id = crowd.addAgent({10, 3, 10}, p);
    ASSERT_GE(id, 0);
    EXPECT_NEAR(crowd.position(id).y, navtest::groundHeight(10, 10), 0.3f);  // placed on the surface
    ASSERT_TRUE(crowd.setDestination(id, {30, 0, 10}));

    crowd.update(kDt);
    // From standstill one step may add at most 6 * 0.05 = 0.3 to the speed.
    EXPECT_LE(crowd.velocity(id).magnitude(), p.acceleration * kDt + 1e-3f);
    float firstRemaining = crowd.remainingDistance(id);
    // The straight line is 20 long. Anything above 40 shows that the distance follows the path's
    // corners past the block's end.
    EXPECT_GT(firstRemaining, 2 * 20.0f);  // the way round, not the straight line

    float lastRemaining = firstRemaining;
    int growths = 0;
    runFor(crowd, id, 30, [&](Vector3 pos, Vector3 vel) {
        EXPECT_LE(vel.magnitude(), p.speed + 1e-3f);
        EXPECT_FALSE(navtest::insideBlock(pos, 0.2f)) << pos.x << "," << pos.z;
        EXPECT_NEAR(pos.y, navtest::groundHeight(pos.x, pos.z), 0.35f);
        const float r = crowd.remainingDistance(id);
        // The comparison adds 0 or 1. A path corrected on the way may lengthen a little, so rises
        // under 0.05 are ignored and two larger ones are let through.
        growths += r > lastRemaining + 0.05f;
        lastRemaining = r;
    });
    EXPECT_LE(growths, 2);
    EXPECT_NEAR(crowd.position(id).x, 30, 0.2f);
    EXPECT_NEAR(crowd.position(id).z, 10, 0.2f);
    EXPECT_LT(crowd.remainingDistance(id), 0.2f);
    // Facing the way of the last leg, back down from the block's end toward z = 10.
    EXPECT_LT(crowd.forward(id).z, -0.5f);
}

TEST(NavCrowd, StoppingDistanceStopAndResume) {
    NavCrowd crowd(mesh());
    NavAgentParams p;
    p.stoppingDistance = 3;
    const int id = crowd.addAgent({5, 0, 35}, p);
    crowd.setDestination(id, {15, 0, 35});
    runFor(crowd, id, 15);
    const float left = crowd.remainingDistance(id);
    // The agent must rest inside its stopping distance of 3, but not run on more than 1 past that
    // line.
    EXPECT_LE(left, 3.0f);
    EXPECT_GT(left, 2.0f);

    p.stoppingDistance = 0;
    // The crowd is told of the changed stopping distance through setParams; editing p alone would
    // not reach an agent already added.
    crowd.setParams(id, p);
    crowd.setDestination(id, {30, 0, 36});
    for (int i = 0; i < 40; ++i) crowd.update(kDt);
    crowd.stop(id);
    EXPECT_TRUE(crowd.isStopped(id));
    for (int i = 0; i < 40; ++i) crowd.update(kDt);  // brakes, then stands
    const Vector3 held = crowd.position(id);
    for (int i = 0; i < 20; ++i) crowd.update(kDt);
    EXPECT_LT(Vector3::distance(crowd.position(id), held), 1e-3f);
    // Stopping keeps the destination, so resume() below carries on without a new setDestination.
    EXPECT_TRUE(crowd.hasDestination(id));

    crowd.resume(id);
    runFor(crowd, id, 15);
    // Compared with the crowd's own destination, which lies on the mesh, because the requested y
    // of 0 need not be the ground's height.
    EXPECT_LT(Vector3::distance(crowd.position(id), crowd.destination(id)), 0.2f);
    EXPECT_NEAR(crowd.position(id).x, 30, 0.2f);
}

TEST(NavCrowd, UnreachableDestinationsLeadToTheNearestReachablePoint) {
    struct Case {
        const char* name;
        Vector3 destination;
    };
    const Case cases[] = {
        {"on the block top", {20, navtest::kBlockTop, 10}},
        {"inside the block", {20, 1, 10}},
        {"past the terrain's edge", {55, 0, 20}},
    };
    for (const Case& c : cases) {
        NavCrowd crowd(mesh());
        const int id = crowd.addAgent({10, 0, 10});
        // Returns true although the exact point can't be reached: a nearby point on the mesh takes
        // its place.
        ASSERT_TRUE(crowd.setDestination(id, c.destination)) << c.name;
        runFor(crowd, id, 20);
        const Vector3 end = crowd.position(id);
        EXPECT_LT(end.y, 1.0f) << c.name;  // still on the ground
        const float horizontal = std::hypot(end.x - c.destination.x, end.z - c.destination.z);
        // The terrain ends at x = 40, so for x = 55 the closest possible is 15 away and the limit
        // below is 17. Both block cases use 2, giving a limit of 4.
        const float bestPossible = c.destination.x > 40 ? c.destination.x - 40 : 2.0f;
        // Short of the edge by the mesh erosion and the agent radius only.
        EXPECT_LT(horizontal, bestPossible + 2.0f) << c.name << " ended at " << end.x << "," << end.z;
        EXPECT_LT(crowd.remainingDistance(id), 0.3f) << c.name;
    }
    // Nothing of the mesh anywhere near: refused.
    NavCrowd crowd(mesh());
    const int id = crowd.addAgent({10, 0, 10});
    EXPECT_FALSE(crowd.setDestination(id, {500, 0, 500}));
    EXPECT_FALSE(crowd.setDestination(id, {std::numeric_limits<float>::quiet_NaN(), 0, 0}));
    // A refused request must not leave a destination behind.
    EXPECT_FALSE(crowd.hasDestination(id));
}

TEST(NavCrowd, TimeStepsAreClampedAndTurningIsLimited) {
    NavCrowd crowd(mesh());
    NavAgentParams p;
    p.speed = 5;
    // High enough to reach full speed within one step, so that the limits on step length and
    // turning are what gets measured.
    p.acceleration = 1000;
    p.angularSpeed = 90;
    const int id = crowd.addAgent({5, 0, 35}, p);
    crowd.setDestination(id, {35, 0, 35});  // due +X: a 90 degree turn from the start heading
    // Steps that are NaN or negative must leave the agent where it is.
    crowd.update(std::numeric_limits<float>::quiet_NaN());
    crowd.update(-1);
    EXPECT_NEAR(crowd.position(id).x, 5, 0.05f);

    const Vector3 before = crowd.position(id);
    crowd.update(10.0f);  // a hitch: counts as one long step at most
    // Unclamped, 10 s at speed 5 would allow 50 of travel. The bounds therefore scale with
    // kMaxStep instead of the time passed in.
    EXPECT_LE(Vector3::distance(crowd.position(id), before), p.speed * NavCrowd::kMaxStep + 0.05f);
    EXPECT_LE(crowd.yaw(id), p.angularSpeed * NavCrowd::kMaxStep + 1e-3f);
    // 20 steps are one second, in which 90 degrees per second covers the whole quarter turn.
    for (int i = 0; i < 20; ++i) crowd.update(kDt);
    EXPECT_NEAR(crowd.yaw(id), 90, 1.0f);
}

TEST(NavCrowd, AgentsKeepApartAndCanBeWarpedAndRemoved) {
    NavCrowd crowd(mesh(), 4);
    const int a = crowd.addAgent({5, 0, 33});
    const int b = crowd.addAgent({5, 0, 37});
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // Both sent to the same point: they end up side by side, not on top of each other.
    crowd.setDestination(a, {15, 0, 35});
    crowd.setDestination(b, {15, 0, 35});
    for (int i = 0; i < 300; ++i) crowd.update(kDt);
    EXPECT_GT(Vector3::distance(crowd.position(a), crowd.position(b)), 0.7f);

    // The warp target's y of 0 is corrected to the ground, as it is when an agent is added.
    crowd.warp(a, {35, 0, 5});
    EXPECT_NEAR(crowd.position(a).x, 35, 0.1f);
    EXPECT_NEAR(crowd.position(a).y, navtest::groundHeight(35, 5), 0.3f);
    crowd.removeAgent(b);
    EXPECT_FALSE(crowd.contains(b));
    EXPECT_EQ(crowd.agentCount(), 1);
    // A removed id may still be asked about and answers 0.
    EXPECT_EQ(crowd.remainingDistance(b), 0.0f);
    EXPECT_EQ(crowd.addAgent({500, 0, 500}), -1);  // nowhere near the mesh
}
