/*
 * Tests particles, trails and lines by stepping the engine through frames of fixed length and then
 * reading counts and positions. A particle system is built on an inactive object, given its
 * settings and only then activated, after which play(), emit() or playOnAwake starts it. Trails
 * and lines are active from the start; a trail gathers points from its transform frame by frame,
 * while a line is given its points directly. Loops over several cases destroy each particle object
 * before the next one is made.
 */
#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace hunt {
namespace {

class ComponentEffectsTest : public ComponentFixture {
protected:
    // Returns the system still inactive: the caller sets the remaining fields and then has to
    // activate the object. The lifetime of 100 s outlasts the runs here, so counts show emission
    // alone unless a test shortens it.
    ParticleSystem* particles(bool playOnAwake = false) {
        GameObject* o = engine.createObject("Fx");
        o->setActive(false);  // set fields before awake
        auto* p = o->addComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->startLifetime = 100;
        p->startSpeed = 0;
        return p;
    }
    // With the default step, ten frames make one second.
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
};

TEST_F(ComponentEffectsTest, EmissionCountsOverTime) {
    struct Case {
        const char* name;
        float rate, duration;
        bool loop;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        int frames;  // of 0.1 s
        int expected;
    };
    // At 2.5 a second, one second gives 2 particles and leaves 0.5 over, so two seconds give 5 and
    // not 4. A burst at 0.45 s has not happened after four frames (0.4 s) but has after five. In
    // 2.5 s of a one-second loop, the bursts of 3 come at 0, 1 and 2 s and those of 2 at 0.5, 1.5
    // and 2.5 s, so 9 + 6 = 15. The last case would reach 50 + 100 = 150 without its cap of 60.
    const Case cases[] = {
        {"ten a second for a second", 10, 5, true, {}, 1000, 10, 10},
        {"fractions carry over", 2.5f, 5, true, {}, 1000, 10, 2},
        {"fractions add up", 2.5f, 5, true, {}, 1000, 20, 5},
        {"stops after a non-looping cycle", 10, 1, false, {}, 1000, 30, 10},
        {"a looping cycle starts over", 10, 1, true, {}, 1000, 30, 30},
        {"burst at the start", 0, 5, true, {{0, 7}}, 1000, 1, 7},
        {"burst later in the cycle", 0, 5, true, {{0.45f, 4}}, 1000, 4, 0},
        {"burst reached", 0, 5, true, {{0.45f, 4}}, 1000, 5, 4},
        {"bursts again each loop", 0, 1, true, {{0, 3}, {0.5f, 2}}, 1000, 25, 15},
        {"capped by maxParticles", 100, 5, true, {{0, 50}}, 60, 10, 60},
    };
    for (const Case& c : cases) {
        ParticleSystem* p = particles();
        p->emissionRate = c.rate;
        p->duration = c.duration;
        p->loop = c.loop;
        p->bursts = c.bursts;
        p->maxParticles = c.maxParticles;
        p->gameObject()->setActive(true);
        p->play();
        run(c.frames);
        EXPECT_EQ(p->particleCount(), c.expected) << c.name;
        engine.destroyImmediate(p->gameObject());
    }
}

TEST_F(ComponentEffectsTest, PlayStopAndLifetimes) {
    ParticleSystem* p = particles(true);
    p->emissionRate = 10;
    p->startLifetime = 0.5f;
    p->duration = 1;
    p->loop = false;
    p->gameObject()->setActive(true);
    EXPECT_TRUE(p->isPlaying());  // play on awake
    run(3);
    EXPECT_EQ(p->particleCount(), 3);
    run(7);  // the cycle ends; particles live out their half second
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    // Only particles from the last half second of the cycle are still alive: 10 a second for 0.5 s
    // is 5.
    EXPECT_EQ(p->particleCount(), 5);
    run(5);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());

    p->loop = true;
    p->play();
    run(3);
    p->stop();
    // After stop(), isPlaying() is false at once although particles remain. At the natural end of
    // a cycle, as above, it stays true until the last one has died.
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 3);  // stop ends emission only
    // Even the oldest particle is still younger than its 0.5 s lifetime after these frames, so an
    // unchanged count means that nothing new was emitted.
    run(2);
    EXPECT_EQ(p->particleCount(), 3);
    p->clear();
    EXPECT_EQ(p->particleCount(), 0);

    // Emit works while stopped; nothing moves when game time stands still.
    p->emit(4);
    Time::setTimeScale(0);
    // Ten frames of 0.1 s would outlast the 0.5 s lifetime, so the four particles survive only
    // because scaled time does not advance.
    run(10);
    EXPECT_EQ(p->particleCount(), 4);
    // The object has to be inactive before time runs again, or the particles would age and die in
    // the next ten frames.
    p->gameObject()->setActive(false);
    Time::setTimeScale(1);
    run(10);  // an inactive system is not simulated
    EXPECT_EQ(p->particleCount(), 4);
}

TEST_F(ComponentEffectsTest, ParticlesLeaveTheShapeAndFall) {
    struct Case {
        ParticleShape shape;
        float gravity;
    };
    for (Case c : {Case{ParticleShape::Cone, 0}, Case{ParticleShape::Sphere, 0},
                   Case{ParticleShape::Box, 1}}) {
        ParticleSystem* p = particles();
        p->transform()->setPosition({0, 10, 0});
        p->transform()->setEulerAngles({-90, 0, 0});  // +Z points up
        p->shape = c.shape;
        p->shapeAngle = 20;
        p->shapeRadius = 0.5f;
        p->startSpeed = 2;
        p->gravityModifier = c.gravity;
        p->gameObject()->setActive(true);
        p->emit(200);
        engine.frame(0.25f);
        for (const auto& q : p->particles()) {
            const Vector3 d = q.position - Vector3(0, 10, 0);
            switch (c.shape) {
                case ParticleShape::Cone:  // within 20 degrees of up, from the base disc
                    // The upward speed is smallest at the edge of the cone: 2 × cos 20° is about
                    // 1.88. Sideways, a particle starts at most 0.5 m from the axis and adds 2 m/s
                    // × 0.25 s = 0.5 m times the sine of the angle; 0.35 radians is just over 20
                    // degrees.
                    EXPECT_GT(q.velocity.y, 2 * std::cos(20.f * 3.14159f / 180) - 1e-3f);
                    EXPECT_LT(Vector3(d.x, 0, d.z).magnitude(), 0.5f + 0.5f * std::sin(0.35f) + 1e-3f);
                    break;
                case ParticleShape::Sphere:  // outward
                    EXPECT_GT(Vector3::dot(d, q.velocity), 0);
                    break;
                case ParticleShape::Box:  // launched up at 2 m/s, slowed by gravity
                    // The expected value is about -0.45, so the particle is already falling when
                    // the frame ends.
                    EXPECT_NEAR(q.velocity.y, 2 - 9.81f * 0.25f, 1e-3f);
                    break;
            }
        }
        engine.destroyImmediate(p->gameObject());
    }
}

TEST_F(ComponentEffectsTest, APrewarmedSystemStartsFull) {
    // Ten a second living two seconds: about twenty alive from the first frame, of every age, and
    // the oldest fallen as far as two seconds take them. Without prewarm, one frame's worth.
    for (bool prewarm : {true, false}) {
        ParticleSystem* p = particles();
        p->prewarm = prewarm;
        p->emissionRate = 10;
        p->startLifetime = 2;
        p->startSpeed = 1;
        p->shape = ParticleShape::Box;
        p->transform()->setEulerAngles({90, 0, 0});  // +Z down
        p->gameObject()->setActive(true);
        p->play();
        run(1);
        if (!prewarm) {
            EXPECT_EQ(p->particleCount(), 1);
            engine.destroyImmediate(p->gameObject());
            continue;
        }
        // 10 a second × 2 s is 20; one more or less allows for a particle that is born or dies
        // right at the edge of the frame.
        EXPECT_GE(p->particleCount(), 19);
        EXPECT_LE(p->particleCount(), 21);
        float lowest = 0;
        for (const auto& q : p->particles()) lowest = std::min(lowest, q.position.y);
        // At 1 m/s downwards for almost 2 s, the oldest particles are nearly 2 m below the start.
        EXPECT_LT(lowest, -1.8f);
        run(1);  // prewarmed once only: the count holds steady
        EXPECT_LE(p->particleCount(), 21);
        engine.destroyImmediate(p->gameObject());
    }
}

TEST_F(ComponentEffectsTest, SameSeedSameParticles) {
    std::vector<Vector3> first;
    // This counter hides the fixture's run() helper inside the loop.
    for (int run = 0; run < 2; ++run) {
        ParticleSystem* p = particles();
        p->shape = ParticleShape::Sphere;
        p->seed = 42;
        p->gameObject()->setActive(true);
        p->emit(5);
        for (const auto& q : p->particles()) {
            // The first pass records the positions and the second compares them exactly. The
            // address difference gives the particle's index, which relies on the particles lying
            // side by side in memory.
            if (run == 0)
                first.push_back(q.position);
            else
                EXPECT_EQ(q.position, first[&q - &p->particles()[0]]);
        }
        engine.destroyImmediate(p->gameObject());
    }
}

TEST_F(ComponentEffectsTest, TrailsKeepRecentPointsApartByMinVertexDistance) {
    TrailRenderer* t = make<TrailRenderer>("Bullet");
    // This lies between two frame times, so rounding does not decide when a point expires: it is
    // kept at an age of 0.4 s and gone at 0.5 s.
    t->time = 0.45f;
    t->minVertexDistance = 0.5f;
    const float xs[] = {0.2f, 1, 1.3f, 2, 3};
    for (float x : xs) {
        t->transform()->setPosition({x, 0, 0});
        engine.frame(0.1f);
    }
    // Points at 0.2, 1, 2 and 3; 1.3 is too close to 1.
    ASSERT_EQ(t->positionCount(), 4);
    EXPECT_FLOAT_EQ(t->points().back().position.x, 3);
    EXPECT_FLOAT_EQ(t->points().front().position.x, 0.2f);
    engine.frame(0.1f);  // the oldest point is now 0.5 s old
    EXPECT_EQ(t->positionCount(), 3);
    EXPECT_FLOAT_EQ(t->points().front().position.x, 1);
    t->emitting = false;
    // After four more frames the newest point, the one at 3, is 0.5 s old as well, so the trail
    // empties by age alone without clear().
    run(4);
    EXPECT_EQ(t->positionCount(), 0);
    t->emitting = true;
    engine.frame(0.1f);
    t->clear();
    EXPECT_EQ(t->positionCount(), 0);
}

TEST_F(ComponentEffectsTest, LinePointsInWorldOrObjectSpace) {
    LineRenderer* l = make<LineRenderer>("Line", {0, 0, 5});
    l->setPositionCount(3);
    l->setPosition(0, {0, 0, 0});
    l->setPosition(1, {1, 0, 0});
    l->setPosition(2, {1, 1, 0});
    l->setPosition(7, {9, 9, 9});  // ignored
    EXPECT_EQ(l->getPosition(7), Vector3());
    std::vector<Vector3> pts;
    l->worldPoints(pts);
    EXPECT_EQ(pts, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    l->useWorldSpace = false;
    l->loop = true;
    // The same vector is passed again and ends up with four points, not seven, so worldPoints()
    // replaces its contents. In object space the object's z of 5 is added to each point, and loop
    // repeats the first point at the end to close the line.
    l->worldPoints(pts);
    EXPECT_EQ(pts, (std::vector<Vector3>{{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 0, 5}}));
}

}  // namespace
}  // namespace hunt
