/*
 * Checks how a frame's real length becomes game time and how game time is paid out in fixed
 * physics steps. A component on one object counts the steps, while the tests drive the engine with
 * chosen frame lengths and compare the clock and the counts. The expected values rest on three
 * rules: a real frame is cut to a third of a second, the scale then stretches it, and whole steps
 * are taken from the accumulated result.
 */
#include <cmath>
#include <limits>

#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

// Counts physics steps, most in one frame, and what deltaTime reads inside a step.
class StepCounter : public Component {
    HUNT_COMPONENT(StepCounter)
public:
    int steps = 0;
    int thisFrame = 0;
    int mostInAFrame = 0;
    float stepDelta = 0;
    void fixedUpdate() override {
        ++steps;
        ++thisFrame;
        stepDelta = Time::deltaTime();
    }
    // Closes the frame's count, which relies on a frame running its fixedUpdate calls before
    // update.
    void update() override {
        mostInAFrame = std::max(mostInAFrame, thisFrame);
        thisFrame = 0;
    }
};

class TimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        counter = engine.createObject("Clock")->addComponent<StepCounter>();
    }
    StepCounter* counter = nullptr;
};

TEST_F(TimeTest, RealFrameTimeIsCappedAtAThirdOfASecond) {
    struct Case {
        float given;
        float used;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.f / 3, 1.f / 3}, {1.f, 1.f / 3}, {100.f, 1.f / 3},
                          {0.f, 0.f},     {-1.f, 0.f},        {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    // The used lengths add up to 0.25 + 3 * 1/3 = 1.25 s. The frame count is 7, because frames cut
    // to zero still count as frames.
    double real = 0;
    for (const Case& c : cases) {
        engine.frame(c.given);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.used) << c.given;
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.used) << c.given;
        real += c.used;
    }
    EXPECT_NEAR(Time::realtimeSinceStartup(), real, 1e-5);
    EXPECT_EQ(Time::frameCount(), std::size(cases));
}

TEST_F(TimeTest, TimeScaleStretchesGameTimeButNotRealTime) {
    struct Case {
        float scale;
        float stored;
    };
    const Case cases[] = {{1.f, 1.f}, {0.5f, 0.5f}, {2.f, 2.f}, {0.01f, 0.01f}, {0.0000001f, 0.0000001f},
                          {0.f, 0.f}, {-3.f, 0.f}};
    for (const Case& c : cases) {
        Time::setTimeScale(c.scale);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.stored) << c.scale;
        const double game = engine.time().time, real = engine.time().realtimeSinceStartup;
        const uint64_t frame = Time::frameCount();
        engine.frame(0.25f);
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f * c.stored) << c.scale;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f) << c.scale;
        EXPECT_NEAR(engine.time().time - game, 0.25 * c.stored, 1e-9) << c.scale;
        EXPECT_NEAR(engine.time().realtimeSinceStartup - real, 0.25, 1e-9) << c.scale;
        EXPECT_EQ(Time::frameCount(), frame + 1);
    }
    // A near-zero scale still moves game time, by a tiny amount.
    Time::setTimeScale(0.0000001f);
    // The cases above left game time near 0.88 s, where neighbouring floats are about 6e-8 apart.
    // This frame adds 2.5e-8, so it shows only on a clock kept in double.
    const double before = engine.time().time;
    engine.frame(0.25f);
    EXPECT_GT(engine.time().time, before);
}

struct StepCase {
    const char* name;
    float dt;
    float scale;
    // Zero keeps the default step.
    float step;
    int frames;
    int steps;        // expected in all
    int tolerance;    // rounding of accumulated floats
    int mostInAFrame;
};

class PhysicsStepTest : public TimeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PhysicsStepTest, StepsRunWhileAccumulatedGameTimeCoversThem) {
    const StepCase c = GetParam();
    Time::setTimeScale(c.scale);
    if (c.step > 0) Time::setFixedDeltaTime(c.step);
    frames(c.frames, c.dt);
    EXPECT_NEAR(counter->steps, c.steps, c.tolerance);
    EXPECT_LE(counter->mostInAFrame, c.mostInAFrame);
    if (counter->steps > 0) {
        // Inside a step deltaTime reads the step length; with no steps taken, stepDelta is still 0
        // and there is nothing to compare.
        EXPECT_FLOAT_EQ(counter->stepDelta, Time::fixedDeltaTime());
    }
    EXPECT_NEAR(engine.time().fixedTime, counter->steps * Time::fixedDeltaTime(), 1e-6);
    EXPECT_LE(engine.time().fixedTime, engine.time().time + 1e-9) << "physics never runs ahead";
}

// Step counts are game time over step length, cut to whole steps, with a default step of 0.02 s.
// CappedFrame: 1 s is cut to 0.333 s, and 0.333 / 0.02 = 16.7 gives 16. SlowWithDefaultStep: 60
// frames of 1/60 s at scale 0.01 make 0.01 s, less than one step; with steps of 0.0002 s the same
// time gives 50. FastStep: 0.5 s at 120 steps a second is 60, two a frame, with a third allowed
// for rounding.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsStepTest,
    ::testing::Values(StepCase{"DefaultStepTenthFrames", 0.1f, 1, 0, 10, 50, 0, 5},
                      StepCase{"DefaultStepAt60", 1.f / 60, 1, 0, 60, 50, 1, 1},
                      StepCase{"CappedFrame", 1.f, 1, 0, 1, 16, 0, 16},
                      StepCase{"Frozen", 0.1f, 0, 0, 10, 0, 0, 0},
                      StepCase{"SlowWithDefaultStep", 1.f / 60, 0.01f, 0, 60, 0, 0, 0},
                      StepCase{"SlowWithShortStep", 1.f / 60, 0.01f, 0.0002f, 60, 50, 1, 1},
                      StepCase{"FastStep", 1.f / 60, 1, 1.f / 120, 30, 60, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeTest, StepLengthRefusesNonsense) {
    // Differs from the default, so the check can tell a refused setting from a reset to the
    // default.
    Time::setFixedDeltaTime(0.005f);
    Time::setFixedDeltaTime(0);
    Time::setFixedDeltaTime(-1);
    Time::setFixedDeltaTime(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    Time::setTargetFrameRate(30);
    EXPECT_EQ(Time::targetFrameRate(), 30);
}

}  // namespace
}  // namespace hunt::test
