#include <gtest/gtest.h>

#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

// A ray that starts just above a surface still meets it, at the right distance: the query must
// not give up on origins within a shape's collision margin.
TEST(NearSurfaceRays, MeetTheSurfaceAtTheirTrueDistance) {
    PhysicsWorld world;
    BodyDesc ground;
    ground.shape = ShapeDesc::box({200, 0.5f, 200});
    ground.position = {0, -0.5f, 0};
    world.addBody(ground);
    BodyDesc ball;
    ball.shape = ShapeDesc::sphere(1);
    ball.position = {10, 1, 0};
    world.addBody(ball);
    BodyDesc pole;
    pole.shape = ShapeDesc::capsule(0.3f, 2);
    pole.position = {-10, 1, 0};
    world.addBody(pole);
    struct Case {
        Vector3 origin, direction;
        float expected;
    } cases[] = {
        {{0, 0.5f, 0}, Vector3::down(), 0.5f},    {{0, 0.05f, 0}, Vector3::down(), 0.05f},
        {{0, 0.005f, 0}, Vector3::down(), 0.005f}, {{10, 2.02f, 0}, Vector3::down(), 0.02f},
        {{8.99f, 1, 0}, Vector3::right(), 0.01f},  {{-10.35f, 1, 0}, Vector3::right(), 0.05f},
    };
    for (const Case& c : cases) {
        auto hit = world.raycast(c.origin, c.direction, 5.f);
        ASSERT_TRUE(hit) << c.origin.x << "," << c.origin.y;
        EXPECT_NEAR(hit->distance, c.expected, 1e-4f) << c.origin.x << "," << c.origin.y;
        auto all = world.raycastAll(c.origin, c.direction, 5.f);
        ASSERT_FALSE(all.empty());
        EXPECT_NEAR(all.back().distance, c.expected, 1e-4f);
    }
}
