#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

// Colliders past the bound are left out with one log line, so a damaged scene of a hundred
// thousand colliders at one spot costs no more than the bound's worth.
TEST(PhysicsWorldLimit, BodiesPastTheBoundAreRefusedWithOneLogLine) {
    PhysicsWorld world;
    BodyDesc desc;
    desc.shape = ShapeDesc::box({0.4f, 0.4f, 0.4f});
    for (size_t i = 0; i < PhysicsWorld::kMaxBodies; ++i) {
        desc.position = Vector3(float(i % 100), 0, float(i / 100));  // spread out: quick to add
        ASSERT_TRUE(world.addBody(desc).valid()) << i;
    }
    Log::takeRecent();
    Log::setQuiet(true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(world.addBody(desc).valid());
    Log::setQuiet(false);
    EXPECT_EQ(world.bodyCount(), PhysicsWorld::kMaxBodies);
    EXPECT_EQ(Log::takeRecent().size(), 1u);
    world.step(0.02f);
}
