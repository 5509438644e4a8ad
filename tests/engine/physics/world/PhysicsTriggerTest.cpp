#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/physics/world/CharacterMotor.h"
#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

namespace {

constexpr float kStep = 0.02f;

struct Owners {
    int trigger = 0, other = 0;
};

BodyId addTrigger(PhysicsWorld& w, ShapeDesc shape, Vector3 pos, void* owner,
                  MotionType motion = MotionType::Static) {
    BodyDesc d;
    d.shape = std::move(shape);
    d.position = pos;
    d.trigger = true;
    d.motion = motion;
    d.owner = owner;
    return w.addBody(std::move(d));
}

BodyId addMover(PhysicsWorld& w, Vector3 pos, void* owner, MotionType motion = MotionType::Kinematic) {
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.position = pos;
    d.motion = motion;
    d.owner = owner;
    d.useGravity = false;
    return w.addBody(std::move(d));
}

int count(const PhysicsWorld& w, TriggerEventKind kind) {
    int n = 0;
    for (const TriggerEvent& e : w.triggerEvents()) n += e.kind == kind;
    return n;
}

}  // namespace

TEST(PhysicsTrigger, EntryIsReportedOncePerEntry) {
    PhysicsWorld w;
    Owners o;
    BodyId trig = addTrigger(w, ShapeDesc::box({1, 1, 1}), {0, 0, 0}, &o.trigger);
    BodyId mover = addMover(w, {-5, 0, 0}, &o.other);

    // Walk the box through the trigger and back in: x = -5 .. 5, then back to 0.
    std::vector<float> path;
    for (float x = -5; x <= 5; x += 0.25f) path.push_back(x);
    for (float x = 5; x >= 0; x -= 0.25f) path.push_back(x);
    int enters = 0, exits = 0;
    for (float x : path) {
        w.setPose(mover, {x, 0, 0}, Quaternion{});
        w.step(kStep);
        for (const TriggerEvent& e : w.triggerEvents()) {
            EXPECT_EQ(e.trigger, trig);
            EXPECT_EQ(e.other, mover);
            EXPECT_EQ(e.triggerOwner, &o.trigger);
            EXPECT_EQ(e.otherOwner, &o.other);
            if (e.kind == TriggerEventKind::Enter) {
                ++enters;
                EXPECT_LT(std::abs(x), 1.5f + 1e-3f) << "entered before touching, at x = " << x;
            } else {
                ++exits;
            }
        }
    }
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 1);
    // Staying inside reports nothing further.
    for (int i = 0; i < 10; ++i) {
        w.step(kStep);
        EXPECT_TRUE(w.triggerEvents().empty());
    }
}

TEST(PhysicsTrigger, BoundingBoxOverlapAloneIsNoEntry) {
    // A sphere trigger and a box placed on its diagonal: their bounding boxes overlap, the shapes
    // do not.
    PhysicsWorld w;
    Owners o;
    addTrigger(w, ShapeDesc::sphere(1.0f), {0, 0, 0}, &o.trigger);
    BodyId box = addMover(w, {1.4f, 1.4f, 0}, &o.other);
    w.step(kStep);
    w.step(kStep);
    EXPECT_EQ(count(w, TriggerEventKind::Enter), 0);
    w.setPose(box, {0.9f, 0.9f, 0}, Quaternion{});  // now the corner is inside the sphere
    w.step(kStep);
    EXPECT_EQ(count(w, TriggerEventKind::Enter), 1);
}

TEST(PhysicsTrigger, MovingBiteTriggerSwitchedOnAndOff) {
    // A kinematic trigger carried by an animal, enabled only while it bites, against a player
    // standing still as a character controller.
    PhysicsWorld w;
    Owners o;
    CharacterMotorDesc pd;
    pd.position = {0, 1, 0};
    pd.owner = &o.other;
    CharacterMotor player(w, pd);
    BodyId bite = addTrigger(w, ShapeDesc::box({0.3f, 0.3f, 0.3f}), {0, 1, 4}, &o.trigger, MotionType::Kinematic);
    w.setEnabled(bite, false);

    int enters = 0;
    for (int i = 0; i < 40; ++i) {  // the animal closes in; the bite is off
        w.setPose(bite, {0, 1, 4 - 0.1f * i}, Quaternion{});
        w.step(kStep);
        enters += count(w, TriggerEventKind::Enter);
    }
    EXPECT_EQ(enters, 0) << "a disabled trigger reports nothing";

    for (int bites = 1; bites <= 3; ++bites) {
        w.setEnabled(bite, true);
        for (int i = 0; i < 5; ++i) {
            w.step(kStep);
            for (const TriggerEvent& e : w.triggerEvents()) {
                if (e.kind != TriggerEventKind::Enter) continue;
                ++enters;
                EXPECT_EQ(e.otherOwner, &o.other);
                EXPECT_EQ(e.other, player.body());
            }
        }
        w.setEnabled(bite, false);
        w.step(kStep);
        EXPECT_EQ(enters, bites) << "one entry per bite";
    }
}

TEST(PhysicsTrigger, WhatIsNotReported) {
    PhysicsWorld w;
    Owners o;
    addTrigger(w, ShapeDesc::box({1, 1, 1}), {0, 0, 0}, &o.trigger);
    // Static against static: never looked at.
    BodyDesc wall;
    wall.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    wall.position = {0.5f, 0, 0};
    w.addBody(std::move(wall));
    // A disabled mover inside.
    BodyId off = addMover(w, {0, 0, 0.2f}, &o.other);
    w.setEnabled(off, false);
    // A mover on a layer the matrix keeps apart from the trigger's.
    BodyId apart = addMover(w, {0, 0.3f, 0}, &o.other);
    w.setLayer(apart, 9);
    w.setLayerCollision(0, 9, false);
    w.step(kStep);
    EXPECT_TRUE(w.triggerEvents().empty());

    // Turning the matrix back on, and re-enabling, each bring their entry.
    w.setLayerCollision(0, 9, true);
    w.setEnabled(off, true);
    w.step(kStep);
    EXPECT_EQ(count(w, TriggerEventKind::Enter), 2);

    // A body removed while inside leaves no exit behind (its owner may be gone).
    w.removeBody(apart);
    w.step(kStep);
    EXPECT_TRUE(w.triggerEvents().empty());
}

TEST(PhysicsTrigger, FallingDynamicBodyEntersTrigger) {
    PhysicsWorld w;
    Owners o;
    addTrigger(w, ShapeDesc::box({2, 0.5f, 2}), {0, 0, 0}, &o.trigger);
    BodyDesc ball;
    ball.shape = ShapeDesc::sphere(0.25f);
    ball.position = {0, 3, 0};
    ball.motion = MotionType::Dynamic;
    ball.owner = &o.other;
    w.addBody(std::move(ball));
    int enters = 0, exits = 0;
    for (int i = 0; i < 150; ++i) {
        w.step(kStep);
        enters += count(w, TriggerEventKind::Enter);
        exits += count(w, TriggerEventKind::Exit);
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);  // it falls straight through: a trigger pushes nothing
}
