/*
 * Runs the rigid body simulation in fixed steps of 0.02 s and checks motion against simple
 * mechanics. Bodies are added to a fresh PhysicsWorld, pushed, frozen, switched to kinematic or
 * left to fall, and then read back through their BodyId. Step counts stand for time, 50 to the
 * second, and the expected speeds depend on that. The resting tests run long enough for bodies to
 * settle, and check that they stay on the surface.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

namespace {

constexpr float kStep = 0.02f;

// The top face is at y = 0 and the underside at -1, so a crate resting on it has its centre at
// 0.5.
BodyId addFloor(PhysicsWorld& w, int layer = 0) {
    BodyDesc d;
    d.shape = ShapeDesc::box({10, 0.5f, 10});
    d.position = {0, -0.5f, 0};
    d.layer = layer;
    return w.addBody(std::move(d));
}

// The mass of 2 is what separates the force modes that divide by mass from those that do not.
BodyId addCrate(PhysicsWorld& w, Vector3 pos, int layer = 0) {
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.position = pos;
    d.motion = MotionType::Dynamic;
    d.mass = 2.0f;
    d.layer = layer;
    return w.addBody(std::move(d));
}

void run(PhysicsWorld& w, int steps) {
    for (int i = 0; i < steps; ++i) w.step(kStep);
}

}  // namespace

TEST(RigidBody, FallsAndRestsOnABoxThenSleeps) {
    PhysicsWorld w;
    addFloor(w);
    BodyId crate = addCrate(w, {0, 5, 0});
    run(w, 10);
    EXPECT_LT(w.position(crate).y, 5.0f);
    EXPECT_LT(w.velocity(crate).y, -1.0f);
    // Another 4.8 s, enough to land, settle and fall asleep.
    run(w, 240);
    EXPECT_NEAR(w.position(crate).y, 0.5f, 0.03f);
    EXPECT_NEAR(w.velocity(crate).magnitude(), 0.0f, 0.05f);
    EXPECT_TRUE(w.isSleeping(crate));
    // No step runs before the check, so addForce itself has to wake the body.
    w.addForce(crate, {0, 100, 0}, ForceMode::Impulse);
    EXPECT_FALSE(w.isSleeping(crate));
}

// More resting contacts than the world keeps room for up front (256): every crate still lands
// on the floor, none sinks through.
TEST(RigidBody, ThreeHundredCratesAllRestOnTheFloor) {
    PhysicsWorld w;
    addFloor(w);
    std::vector<BodyId> crates;
    // Sixteen crates to a row, with two rows stacked at each z. Crate 17 starts at x = -7.8, y =
    // 1.8, z = -9, straight above crate 1. The 1.2 spacing leaves 0.2 between neighbours, so they
    // rest on the floor or on the crate below and not on each other's sides.
    for (int i = 0; i < 300; ++i)
        crates.push_back(addCrate(w, {-9.f + 1.2f * float(i % 16), 0.6f + 1.2f * float(i / 16 % 2),
                                      -9.f + 1.2f * float(i / 32)}));
    run(w, 150);
    int resting = 0;
    // A crate counts if it rests on the floor (centre 0.5) or on another crate (1.5). One that
    // sank or toppled off its stack to some other height would be missing from the sum.
    for (BodyId c : crates) resting += std::abs(w.position(c).y - 0.5f) < 0.05f ||
                                       std::abs(w.position(c).y - 1.5f) < 0.05f;
    EXPECT_EQ(resting, 300);
}

TEST(RigidBody, LayerMatrixLetsBodiesPassThrough) {
    PhysicsWorld w;
    addFloor(w, 6);
    BodyId crate = addCrate(w, {0, 2, 0}, 5);
    w.setLayerCollision(5, 6, false);
    // The pair was set as (5, 6) and is asked for as (6, 5): the matrix is symmetric.
    EXPECT_FALSE(w.layersCollide(6, 5));
    run(w, 100);
    // Below -2 the crate is clear of the floor's underside at -1, so it went through and is not
    // just sunk in.
    EXPECT_LT(w.position(crate).y, -2.0f);
}

TEST(RigidBody, ForceModesGravityAndDrag) {
    // Mass 2, no gravity, one step of 0.02 s: the velocity each mode gives to a push of 10.
    struct Case {
        ForceMode mode;
        float expected;
    };
    // Force and Impulse are divided by the mass; Force and Acceleration are multiplied by the
    // step. A push of 10 thus gives 0.1, 0.2, 5 and 10 m/s in the order listed.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyId b = addCrate(w, {0, 0, 0});
        w.setUseGravity(b, false);
        w.addForce(b, {10, 0, 0}, c.mode);
        w.step(kStep);
        EXPECT_NEAR(w.velocity(b).x, c.expected, 1e-3f) << int(c.mode);
        EXPECT_NEAR(w.velocity(b).y, 0.0f, 1e-5f);
        // A force lasts one step only.
        w.step(kStep);
        EXPECT_NEAR(w.velocity(b).x, c.expected, 1e-3f) << int(c.mode);
    }

    PhysicsWorld w;
    w.setGravity({0, -20, 0});
    BodyId plain = addCrate(w, {0, 0, 0});
    BodyId draggy = addCrate(w, {5, 0, 0});
    w.setDrag(draggy, 5.0f);
    // Fifty steps are one second, so the crate without drag reaches -20 * 1 = -20 m/s. With drag 5
    // the fall levels off near 20 / 5 = 4 m/s, inside the bounds of 3 and 5.
    run(w, 50);
    EXPECT_NEAR(w.velocity(plain).y, -20.0f, 0.01f);
    EXPECT_GT(w.velocity(draggy).y, -5.0f);  // drag caps the fall near g / drag
    EXPECT_LT(w.velocity(draggy).y, -3.0f);
}

TEST(RigidBody, FrozenRotationAndTorque) {
    PhysicsWorld w;
    w.setGravity({0, 0, 0});
    BodyId free = addCrate(w, {0, 0, 0});
    BodyId frozen = addCrate(w, {5, 0, 0});
    w.setConstraints(frozen, kFreezeRotationX | kFreezeRotationZ);
    // VelocityChange sets the spin without regard to inertia, so each free axis should read 1
    // rad/s and each frozen one 0. The frozen crate's y axis is left free to show that the
    // constraints act per axis.
    for (BodyId b : {free, frozen}) w.addTorque(b, {1, 1, 1}, ForceMode::VelocityChange);
    w.step(kStep);
    EXPECT_NEAR(w.angularVelocity(free).x, 1.0f, 1e-3f);
    EXPECT_NEAR(w.angularVelocity(free).z, 1.0f, 1e-3f);
    EXPECT_NEAR(w.angularVelocity(frozen).x, 0.0f, 1e-5f);
    EXPECT_NEAR(w.angularVelocity(frozen).y, 1.0f, 1e-3f);
    EXPECT_NEAR(w.angularVelocity(frozen).z, 0.0f, 1e-5f);
}

TEST(RigidBody, KinematicSwitchAndTeleport) {
    PhysicsWorld w;
    BodyId b = addCrate(w, {0, 10, 0});
    w.setKinematic(b, true);
    EXPECT_TRUE(w.isKinematic(b));
    run(w, 20);
    // Gravity must not touch a kinematic body, so its height stays at 10 through all 20 steps.
    EXPECT_FLOAT_EQ(w.position(b).y, 10.0f);
    const Quaternion turned = Quaternion::angleAxis(90, Vector3::up());
    w.setPose(b, {3, 4, 5}, turned);
    w.step(kStep);
    // The comparison is exact: the pose given to setPose must come back unchanged after a step.
    EXPECT_EQ(w.position(b), Vector3(3, 4, 5));
    EXPECT_TRUE(w.rotation(b) == turned);

    w.setKinematic(b, false);
    run(w, 10);
    // Once dynamic again, the crate falls from the pose it was given, y = 4, and not from its old
    // height.
    EXPECT_LT(w.position(b).y, 4.0f);

    // A shape centred off the body turns with it: the pose read back is the body's, not the shape's.
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f}, {0, 1, 0});
    d.position = {0, 0, 0};
    d.rotation = Quaternion::angleAxis(90, Vector3::forward());
    BodyId offset = w.addBody(std::move(d));
    EXPECT_NEAR(w.position(offset).y, 0.0f, 1e-5f);
    // The quarter turn about forward carries the shape's offset (0, 1, 0) to (-1, 0, 0), while the
    // body's own position stays at the origin.
    EXPECT_NEAR(w.bounds(offset).center().x, -1.0f, 1e-4f);
}

TEST(RigidBody, ASmallBodyComesToRestOnAHeightfieldAndOnABox) {
    // A spent casing's size: 6 mm thick. Dropped from half a metre it lands at 3 m/s, a step of
    // 6 cm; lying still it must neither sink into the ground nor fall through a heightfield's
    // triangles, which have no thickness.
    struct Case {
        const char* name;
        ShapeDesc shape;
    };
    // Each shape is 0.006 from its centre to its underside when it lies flat, so one expected
    // height serves them all.
    const Case shapes[] = {{"capsule", ShapeDesc::capsule(0.006f, 0.054f, 2)},
                           {"sphere", ShapeDesc::sphere(0.006f)},
                           {"box", ShapeDesc::box({0.006f, 0.006f, 0.027f})}};
    for (const Case& c : shapes) {
        for (bool heightfield : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (heightfield ? " on a heightfield" : " on a box"));
            PhysicsWorld w;
            BodyDesc g;
            // Both grounds have their surface at y = 1. The heightfield is 8 cells of 2 m wide, so
            // starting it at -8 centres it under the drop point.
            g.shape = heightfield ? ShapeDesc::heightfield(9, 9, 2.f, 2.f, std::vector<float>(81, 1.f))
                                  : ShapeDesc::box({10, 0.5f, 10});
            g.position = heightfield ? Vector3{-8, 0, -8} : Vector3{0, 0.5f, 0};
            w.addBody(std::move(g));
            BodyDesc d;
            d.shape = c.shape;
            d.position = {0.3f, 1.5f, 0.2f};
            d.motion = MotionType::Dynamic;
            d.mass = 0.02f;
            BodyId b = w.addBody(std::move(d));
            run(w, 50);
            const float landed = w.position(b).y;
            EXPECT_NEAR(landed, 1.006f, 0.002f) << "on the ground a second later";
            run(w, 500);
            // Compared with the height measured after landing, not the ideal 1.006, so slow
            // sinking of more than 1 mm shows even within the looser landing tolerance.
            EXPECT_NEAR(w.position(b).y, landed, 0.001f) << "and still there ten seconds on";
            EXPECT_LT(w.velocity(b).magnitude(), 0.01f);
        }
    }
}
