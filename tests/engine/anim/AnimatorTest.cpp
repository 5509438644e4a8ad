/*
 * Exercises the Animator's state machine. A controller of parameters, states and transitions is
 * built in code or read from files; tests set parameters, step frames, and read back the state
 * name and the pose. Parameters are looked at when a frame runs, so setting one changes no state
 * until the next engine.frame().
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerFile.h"
#include "engine/core/Time.h"

using namespace hunt;
using hunt::test::AnimFixture;
using Mode = AnimatorConditionMode;

namespace {

// Sets up one controller that most tests share. Its two clips put the bolt in different places,
// swing going from 0 to -1 in half a second and cycle holding 2, so the bolt's z tells which clip
// is driving it.
class AnimatorTest : public AnimFixture {
protected:
    AnimatorTest() {
        auto once = std::make_unique<AnimationClip>("Swing", WrapMode::Once);
        once->addPositionKey("Bolt", 0, {0, 0, 0});
        once->addPositionKey("Bolt", 0.5f, {0, 0, -1});
        swing = static_cast<AnimationClip*>(engine.assets().add(std::move(once)));
        auto loop = std::make_unique<AnimationClip>("Cycle", WrapMode::Loop);
        loop->addPositionKey("Bolt", 0, {0, 0, 2});
        loop->addPositionKey("Bolt", 1, {0, 0, 2});
        cycle = static_cast<AnimationClip*>(engine.assets().add(std::move(loop)));

        ctl.setName("Test");
        ctl.addParameter("speed", AnimatorParameterType::Float)
            .addParameter("Attack", AnimatorParameterType::Trigger)
            .addParameter("Hit", AnimatorParameterType::Trigger)
            .addParameter("zoom", AnimatorParameterType::Bool)
            .addParameter("level", AnimatorParameterType::Int, 1);
        // No default state is named; the animator starts in Idle, which is added first. The order
        // matters to the blend test, which reaches Run as states[1].
        ctl.addState("Idle", cycle)
            .addState("Run", cycle, 2)
            .addState("Attack", swing)
            .addState("Hit", swing)
            .addState("Zoom", nullptr)
            .addState("Level2", nullptr);
        // A duration of 0 makes each switch complete within one frame, so tests can check the new
        // state right away. The blend test edits this transition as transitions[0], so keep it
        // first.
        ctl.addTransition("Idle", "Run").when("speed", Mode::Greater, 0.5f).over(0);
        ctl.addTransition("Run", "Idle").when("speed", Mode::Less, 0.1f).over(0);
        ctl.addTransition("Idle", "Attack").when("Attack", Mode::If).over(0);
        // With no condition, this leaves Attack once the swing has played through.
        ctl.addTransition("Attack", "Idle").exitAt(1).over(0);
        ctl.addTransition(AnimatorController::anyState, "Hit").when("Hit", Mode::If).over(0);
        ctl.addTransition("Hit", "Idle").exitAt(1).over(0);
        ctl.addTransition("Idle", "Zoom").when("zoom", Mode::If).over(0);
        ctl.addTransition("Zoom", "Idle").when("zoom", Mode::IfNot).over(0);
        ctl.addTransition("Idle", "Level2").when("level", Mode::Equals, 2).over(0);
        ctl.addTransition("Level2", "Idle").when("level", Mode::NotEqual, 2).over(0);

        rig = makeRig();
        animator = rig->addComponent<Animator>();
        // The animator points at the fixture's own controller, so a test can edit ctl in place or
        // swap in another.
        animator->controller = &ctl;
    }

    AnimationClip* swing = nullptr;
    AnimationClip* cycle = nullptr;
    AnimatorController ctl;
    GameObject* rig = nullptr;
    Animator* animator = nullptr;
};

// Walks each condition kind through its threshold and back. Greater and Less are strict: 0.5 does
// not start Run and 0.1 does not end it.
TEST_F(AnimatorTest, EachConditionKindTakesItsTransitionBothWays) {
    struct Step {
        std::function<void(Animator&)> set;
        const char* state;  // after one frame
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"Greater / Less",
         {{[](Animator& a) { a.setFloat("speed", 0.5f); }, "Idle"},  // not greater
          {[](Animator& a) { a.setFloat("speed", 0.6f); }, "Run"},
          {[](Animator& a) { a.setFloat("speed", 0.1f); }, "Run"},  // not less
          {[](Animator& a) { a.setFloat("speed", 0.f); }, "Idle"}}},
        {"If / IfNot",
         {{[](Animator& a) { a.setBool("zoom", true); }, "Zoom"},
          {[](Animator&) {}, "Zoom"},  // a bool stays set
          {[](Animator& a) { a.setBool("zoom", false); }, "Idle"}}},
        {"Equals / NotEqual",
         {{[](Animator& a) { a.setInteger("level", 3); }, "Idle"},
          {[](Animator& a) { a.setInteger("level", 2); }, "Level2"},
          {[](Animator&) {}, "Level2"},
          {[](Animator& a) { a.setInteger("level", 1); }, "Idle"}}},
        {"trigger", {{[](Animator& a) { a.setTrigger("Attack"); }, "Attack"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Back to Idle for each case. The cases with several steps also end by putting their
        // parameter back to a value that keeps Idle.
        animator->rebind();
        ASSERT_EQ(animator->currentStateName(), "Idle");
        for (size_t i = 0; i < k.steps.size(); ++i) {
            k.steps[i].set(*animator);
            // One frame is enough, as none of these transitions has a duration.
            engine.frame(0.02f);
            EXPECT_EQ(animator->currentStateName(), k.steps[i].state) << "step " << i;
        }
    }
}

TEST_F(AnimatorTest, TriggersAreUsedUpByTheTransitionThatTakesThem) {
    animator->setTrigger("Attack");
    // Before a frame runs, the trigger is merely set and can be read like a bool.
    EXPECT_TRUE(animator->getBool("Attack"));
    engine.frame(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->getBool("Attack")) << "consumed";

    // Set while nothing can take it, it waits: back in Idle it fires at once.
    animator->setTrigger("Attack");
    // Within these 0.6 s the half-second swing ends, Idle is reached, and the waiting trigger
    // starts a second swing.
    run(0.6f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->getBool("Attack"));

    // A reset trigger fires nothing.
    run(0.6f);
    ASSERT_EQ(animator->currentStateName(), "Idle");
    animator->setTrigger("Attack");
    // Reset before any frame has seen it, so Idle never gets to act on it.
    animator->resetTrigger("Attack");
    engine.frame(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsWinAndLeaveOtherTriggersAlone) {
    animator->setFloat("speed", 1);
    engine.frame(0.02f);
    ASSERT_EQ(animator->currentStateName(), "Run");
    animator->setTrigger("Attack");  // Run has no way to Attack
    animator->setTrigger("Hit");
    engine.frame(0.02f);
    // Hit is reached from Run through the any-state transition, which uses up its own trigger
    // only. Attack stays set because no transition took it.
    EXPECT_EQ(animator->currentStateName(), "Hit");
    EXPECT_FALSE(animator->getBool("Hit"));
    EXPECT_TRUE(animator->getBool("Attack"));
    animator->setTrigger("Hit");
    engine.frame(0.02f);
    EXPECT_EQ(animator->currentStateName(), "Hit") << "no transition into itself";
    // The trigger stays set, since a transition that is not taken consumes nothing.
    EXPECT_TRUE(animator->getBool("Hit"));
}

// The frame that enters Attack adds no time to it, so 0.25 s later the half-second swing is
// exactly half-way, at z -0.5. It is still in Attack at 0.45 and leaves at 0.5, and that same
// frame already poses the bolt with Idle's clip at 2.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndTheClipDrivesTheChild) {
    animator->setTrigger("Attack");
    engine.frame(0.05f);
    ASSERT_EQ(animator->currentStateName(), "Attack");
    run(0.25f);
    EXPECT_NEAR(bolt(rig)->localPosition().z, -0.5f, 1e-4f);
    EXPECT_NEAR(animator->currentNormalizedTime(), 0.5f, 1e-4f);
    run(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    run(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(bolt(rig)->localPosition().z, 2.f, 1e-6f);
}

TEST_F(AnimatorTest, ExitTimeOnALoopingStateComesOncePerPass) {
    AnimatorController loopCtl;
    loopCtl.addParameter("go", AnimatorParameterType::Bool);
    loopCtl.addState("Walk", cycle).addState("Stop", swing);
    loopCtl.addTransition("Walk", "Stop").when("go", Mode::If).exitAt(0.75f).over(0);
    // The new controller is picked up by the next frame, which starts in Walk.
    animator->controller = &loopCtl;
    run(0.5f);
    animator->setBool("go", true);  // set at 0.5: it leaves at this pass's 0.75
    // This gets to 0.7, still short of 0.75. The condition already holds, but the exit time must
    // be passed too.
    run(0.2f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    run(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Stop");

    animator->play("Walk", 0.8f);  // just past the exit point: wait for the next pass
    engine.frame(0.05f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    // The next exit point is at 1.75; from 0.8, these frames get to 1.7 at most.
    run(0.85f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    run(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Stop");
}

TEST_F(AnimatorTest, ATransitionWithADurationBlendsThePose) {
    ctl.transitions[0].duration = 0.2f;  // Idle -> Run
    ctl.states[1].clip = swing;          // Run now moves the bolt from 0 toward -1
    // Both edits above change a controller the animator already uses, so it is rebound to start
    // over with them.
    animator->rebind();
    engine.frame(0.05f);
    EXPECT_NEAR(bolt(rig)->localPosition().z, 2.f, 1e-6f);
    animator->setFloat("speed", 1);
    // The frame that starts the transition gives the target no weight yet. Until the blend is
    // over, the current state stays Idle and Run is reported as the next one.
    engine.frame(0.1f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->nextStateName(), "Run");
    EXPECT_NEAR(bolt(rig)->localPosition().z, 2.f, 1e-4f) << "the blend starts from the source";
    engine.frame(0.1f);
    // Half-way: Idle holds 2, Run (speed 2) is 0.2 s into its clip at -0.4.
    EXPECT_NEAR(bolt(rig)->localPosition().z, 0.8f, 1e-4f);
    // Completes the 0.2 s blend. Run is now 0.4 s into its half-second clip, at -0.8.
    engine.frame(0.1f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_NEAR(bolt(rig)->localPosition().z, -0.8f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleScaleStateTime) {
    animator->speed = 0.5f;
    run(0.4f);
    // 0.4 s at speed 0.5 is 0.2 s of a one-second clip.
    EXPECT_NEAR(animator->currentNormalizedTime(), 0.2f, 1e-4f);
    Time::setTimeScale(0);
    run(1);
    EXPECT_NEAR(animator->currentNormalizedTime(), 0.2f, 1e-4f);
    animator->setTrigger("Attack");
    // Attack needs no clip time: its condition is checked each frame, and a duration of 0 needs no
    // time to blend.
    run(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Attack") << "transitions still run at time scale 0";
}

// A setter with an unknown name or the wrong type changes nothing and reports nothing, so level
// keeps its starting 1. hasParameter() is how game code can tell a missing parameter from one that
// is 0.
TEST_F(AnimatorTest, UnknownOrMistypedParametersAreIgnored) {
    animator->setFloat("nope", 3);
    animator->setFloat("level", 3);  // an Int
    animator->setTrigger("zoom");    // a Bool
    EXPECT_EQ(animator->getFloat("nope"), 0);
    EXPECT_EQ(animator->getInteger("level"), 1);
    EXPECT_FALSE(animator->getBool("zoom"));
    EXPECT_FALSE(animator->hasParameter("nope"));
    EXPECT_TRUE(animator->hasParameter("Hit"));
    EXPECT_FALSE(animator->play("Nowhere"));
}

// Each case breaks one rule in a copy of the fixture's controller and expects validate() to name
// that rule. Equals is refused on a Float and Greater on a Bool, and a transition needs a
// condition or an exit time, as nothing else would say when to take it.
TEST_F(AnimatorTest, ControllersThatDoNotHoldTogetherAreRefused) {
    struct Case {
        std::function<void(AnimatorController&)> spoil;
        const char* reason;
    } cases[] = {
        {[](AnimatorController& c) { c.states.clear(); }, "no states"},
        {[](AnimatorController& c) { c.addState("Idle", nullptr); }, "two states"},
        {[](AnimatorController& c) { c.defaultState = "Sleep"; }, "default state"},
        {[](AnimatorController& c) { c.addTransition("Idle", "Sleep").when("Hit", Mode::If); },
         "does not exist"},
        {[](AnimatorController& c) { c.addTransition("Idle", "Run").when("Jump", Mode::If); },
         "no parameter named 'Jump'"},
        {[](AnimatorController& c) {
             c.addTransition("Idle", "Run").when("speed", Mode::Equals, 1);
         },
         "does not suit"},
        {[](AnimatorController& c) {
             c.addTransition("Idle", "Run").when("zoom", Mode::Greater, 1);
         },
         "does not suit"},
        {[](AnimatorController& c) { c.addTransition("Idle", "Run"); }, "neither conditions"},
    };
    for (const Case& k : cases) {
        // A new copy for each case, so that one spoiled rule cannot hide the next.
        AnimatorController copy = AnimatorController();
        copy.parameters = ctl.parameters;
        copy.states = ctl.states;
        copy.transitions = ctl.transitions;
        k.spoil(copy);
        std::string error;
        EXPECT_FALSE(copy.validate(error)) << k.reason;
        EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    }
    std::string error;
    // The unspoiled controller must pass, or the refusals above could come from something that
    // spoil did not cause.
    EXPECT_TRUE(ctl.validate(error)) << error;

    AnimatorController empty;
    animator->controller = &empty;
    engine.frame(0.02f);
    // The animator reports an empty state name, so code that reads the name must expect one.
    EXPECT_EQ(animator->currentStateName(), "") << "an unusable controller leaves it idle";
}

TEST_F(AnimatorTest, ControllerFilesNameClipsAndDriveASceneObject) {
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/rifle.json"));
    GameObject* deer = engine.find("Deer");
    ASSERT_TRUE(deer);
    auto* a = deer->getComponent<Animator>();
    ASSERT_TRUE(a && a->controller);
    Transform* leg = deer->transform()->find("Body/Leg");
    EXPECT_EQ(a->currentStateName(), "Idle");
    a->setFloat("speed", 2);
    // This frame takes the transition to Walk, and the leg stands at the start of the walk clip,
    // at -30 degrees.
    engine.frame(0.125f);
    EXPECT_EQ(a->currentStateName(), "Walk");
    EXPECT_NEAR(Quaternion::angle(leg->localRotation(), Quaternion::euler(-30, 0, 0)), 0, 0.05f);
    engine.frame(0.125f);  // Walk at speed 2: 0.25 s into its clip, half-way from -30 to 30
    EXPECT_NEAR(Quaternion::angle(leg->localRotation(), Quaternion::identity()), 0, 0.05f);
    // Another 0.25 s of clip time brings the leg to 0.5 s, the far end of its swing.
    engine.frame(0.125f);
    EXPECT_NEAR(Quaternion::angle(leg->localRotation(), Quaternion::euler(30, 0, 0)), 0, 0.05f);
    // Game code can set a trigger by message, without knowing the Animator type. The name travels
    // as a std::string.
    EXPECT_TRUE(deer->sendMessage("SetTrigger", std::string("Hit")));
    engine.frame(0.02f);
    EXPECT_EQ(a->currentStateName(), "Hit");
    // Long enough for Hit to end and pass through Idle, where the speed condition still holds.
    run(1.1f);
    EXPECT_EQ(a->currentStateName(), "Walk") << "speed is still 2 after Hit returns to Idle";

    std::string error;
    // A controller file that fails its checks yields null, and the error names both the file and
    // the broken rule.
    EXPECT_EQ(engine.assets().get<AnimatorController>("BadCondition", &error), nullptr);
    EXPECT_NE(error.find("BadCondition.json"), std::string::npos) << error;
    EXPECT_NE(error.find("does not suit"), std::string::npos) << error;
    // Clip names are looked up in the assets while the controller is parsed, so a missing clip
    // refuses the whole controller up front.
    auto parsed = AnimatorControllerFile::parse(R"({"states": [{"name": "A", "clip": "Missing"}]})",
                                                "c.json", engine.assets(), error);
    EXPECT_FALSE(parsed);
    EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

}  // namespace
