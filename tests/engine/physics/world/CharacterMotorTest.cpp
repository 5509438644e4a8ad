/*
 * Drives a CharacterMotor through small worlds of boxes, ramps and other motors, and checks where
 * it ends up. Each test builds its own PhysicsWorld and moves the motor by displacements per step,
 * without stepping the world itself. walk adds a short fall to each displacement, so a motor on
 * the ground keeps pressing on it. Position, velocity, grounded state and collision flags are then
 * read as the last move left them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/physics/world/CharacterMotor.h"
#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

namespace {

constexpr float kStep = 0.02f;
const Vector3 kFall{0, -0.2f, 0};  // what a caller adds for gravity each step

BodyId addBox(PhysicsWorld& w, Vector3 center, Vector3 half, MotionType motion = MotionType::Static) {
    BodyDesc d;
    d.shape = ShapeDesc::box(half);
    d.position = center;
    d.motion = motion;
    return w.addBody(std::move(d));
}

// The top face lies at y = 0, so heights in the tests are heights above the floor.
void addFloor(PhysicsWorld& w) { addBox(w, {0, -0.5f, 0}, {30, 0.5f, 30}); }

// The position is the capsule's centre: with height 2 it rests at y = 1 on a floor at 0. Tests
// that start at 1.05 leave a gap of 5 cm for the first moves to close.
CharacterMotorDesc standing(Vector3 pos) {
    CharacterMotorDesc d;
    d.position = pos;  // height 2, radius 0.5, step 0.3, slope 45
    return d;
}

void walk(CharacterMotor& c, Vector3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) c.move(perStep + kFall, kStep);
}

}  // namespace

TEST(CharacterMotor, LandsOnGroundAndFallsOffEdges) {
    PhysicsWorld w;
    addBox(w, {0, -0.5f, 0}, {3, 0.5f, 3});
    CharacterMotor c(w, standing({0, 3, 0}));
    // Nothing is in reach yet, so the whole 0.5 m is travelled. Velocity is displacement over
    // time: -0.5 / 0.02 = -25 m/s.
    uint32_t flags = c.move({0, -0.5f, 0}, kStep);
    EXPECT_FALSE(c.isGrounded());
    EXPECT_EQ(flags & kCollidedBelow, 0u);
    EXPECT_NEAR(c.position().y, 2.5f, 1e-4f);
    EXPECT_NEAR(c.velocity().y, -25.0f, 1e-2f);
    // Twenty steps offer 4 m of fall for the 1.5 m left. The later ones are stopped by the floor,
    // and velocity must report the motion achieved, near 0, not the 10 m/s asked for.
    walk(c, {}, 20);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_TRUE(c.collisionFlags() & kCollidedBelow);
    EXPECT_NEAR(c.position().y, 1.0f, 0.03f);
    EXPECT_NEAR(c.velocity().magnitude(), 0.0f, 0.05f);

    walk(c, {0.1f, 0, 0}, 60);  // walk off the edge at x = 3
    EXPECT_FALSE(c.isGrounded());
    EXPECT_LT(c.position().y, 0.0f);
}

TEST(CharacterMotor, StopsAtWallsAndSlidesAlongThem) {
    PhysicsWorld w;
    addFloor(w);
    addBox(w, {3, 2, 0}, {0.5f, 2, 10});  // face at x = 2.5
    CharacterMotor c(w, standing({0, 1.05f, 0}));
    walk(c, {0.1f, 0, 0}, 40);
    // The walk asks for 4 m, but the capsule's radius of 0.5 holds its centre that far from the
    // face at 2.5.
    EXPECT_NEAR(c.position().x, 2.0f, 0.03f);
    EXPECT_TRUE(c.collisionFlags() & kCollidedSides);
    EXPECT_TRUE(c.isGrounded());

    const float z0 = c.position().z;
    walk(c, {0.1f, 0, 0.1f}, 20);  // into the wall at 45 degrees
    EXPECT_NEAR(c.position().x, 2.0f, 0.03f);
    // Only the part of the motion into the wall is lost: 20 steps of 0.1 still give the full 2 m
    // along z.
    EXPECT_NEAR(c.position().z - z0, 2.0f, 0.1f);
}

TEST(CharacterMotor, SlopesUpToTheLimitAreWalked) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {40, true}, {55, false}, {70, false}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        addFloor(w);
        // A ramp rising along +z from z = 0.
        const float t = std::tan(c.degrees * 3.14159265f / 180);
        BodyDesc ramp;
        ramp.shape = ShapeDesc::triangleMesh({{-5, 0, 0}, {5, 0, 0}, {-5, 20 * t, 20}, {5, 20 * t, 20}},
                                             {0, 2, 1, 1, 2, 3});
        w.addBody(std::move(ramp));
        CharacterMotor cc(w, standing({0, 1.05f, -2}));
        walk(cc, {0, 0, 0.1f}, 80);  // 8 m toward and up the ramp
        if (c.climbs) {
            // From z = -2, 8 m of walking reach up to 6 m beyond the ramp's foot. Asking for the
            // height at 4 m leaves room for speed lost on the climb.
            EXPECT_GT(cc.position().y, 1.0f + 4.0f * t) << c.degrees;
            EXPECT_TRUE(cc.isGrounded()) << c.degrees;
        } else {
            // A ramp that is too steep may lift the motor by no more than about its step offset of
            // 0.3, and its centre stays short of the foot at z = 0 because the round capsule
            // touches the slope first.
            EXPECT_LT(cc.position().y, 1.0f + 0.35f) << c.degrees;
            EXPECT_LT(cc.position().z, 0.0f) << c.degrees;
        }
    }
}

TEST(CharacterMotor, ClimbsStepsUpToTheStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.28f, true}, {0.4f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        PhysicsWorld w;
        addFloor(w);
        addBox(w, {0, c.height / 2, 5}, {5, c.height / 2, 3});  // a ledge from z = 2 to 8
        CharacterMotor cc(w, standing({0, 1.05f, 0}));
        walk(cc, {0, 0, 0.1f}, 40);
        if (c.climbs) {
            EXPECT_GT(cc.position().z, 3.5f) << c.height;
            EXPECT_NEAR(cc.position().y, 1.0f + c.height, 0.04f) << c.height;
            EXPECT_TRUE(cc.isGrounded()) << c.height;
        } else {
            // The ledge's face is at z = 2, so a refused step stops the centre one radius before
            // it, at 1.5.
            EXPECT_NEAR(cc.position().z, 1.5f, 0.05f) << c.height;
            EXPECT_NEAR(cc.position().y, 1.0f, 0.04f) << c.height;
        }
    }
}

TEST(CharacterMotor, BumpsIntoOtherControllersAndKinematicBodies) {
    PhysicsWorld w;
    addFloor(w);
    CharacterMotor a(w, standing({0, 1.05f, 0}));
    CharacterMotor b(w, standing({3, 1.05f, 0}));
    walk(a, {0.1f, 0, 0}, 40);
    EXPECT_NEAR(a.position().x, 2.0f, 0.05f);  // radii 0.5 + 0.5 apart
    EXPECT_NEAR(b.position().x, 3.0f, 1e-4f);

    BodyId gate = addBox(w, {0, 1, 4}, {2, 1, 0.25f}, MotionType::Kinematic);
    CharacterMotor c(w, standing({0, 1.05f, 2}));
    walk(c, {0, 0, 0.1f}, 20);
    // The gate is 0.5 thick around z = 4, so its near face is at 3.75 and the centre stops at
    // 3.25.
    EXPECT_NEAR(c.position().z, 3.25f, 0.05f);
    // The gate moves away: the way is open.
    w.setPose(gate, {0, 10, 4}, Quaternion{});
    walk(c, {0, 0, 0.1f}, 20);
    EXPECT_GT(c.position().z, 5.0f);
    // Rays see a controller's capsule, and its owner.
    EXPECT_EQ(w.raycast({-3, 1, 0}, {1, 0, 0}, 10)->body, a.body());
}

TEST(CharacterMotor, PushedOutWhenSomethingMovesIntoIt) {
    PhysicsWorld w;
    addFloor(w);
    CharacterMotor c(w, standing({0, 1.05f, 0}));
    walk(c, {}, 5);
    // A kinematic slab is placed overlapping the capsule's side by 0.2 m.
    addBox(w, {0.8f, 1, 0}, {0.5f, 1, 2}, MotionType::Kinematic);
    // The walk has no sideways part, so any change in x comes from move resolving the overlap. The
    // slab's face is at x = 0.3, which puts the freed centre near -0.2.
    walk(c, {}, 5);
    EXPECT_LT(c.position().x, -0.15f);
    EXPECT_NEAR(c.position().y, 1.0f, 0.05f);
}
