/*
 * Pins down when the engine calls each lifecycle hook: the order of phases in a frame, waking and
 * starting, changes made in the middle of a frame, and destruction. Recorder components write
 * their hooks into the shared journal, and the tests compare either the whole journal or one
 * object's share of it. Small helper components act from inside their own update, because a change
 * made there meets a pass that is already running. Destruction is watched through Ref, which turns
 * false once its object is gone. Frame lengths are chosen against the default physics step of 0.02
 * s.
 */
#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

using Calls = std::vector<std::string>;

// Writes the engine's phases into the journal.
class PhaseRecorder : public EngineSystem {
public:
    void input(Engine&) override { journal().push_back("sys.input"); }
    void physicsStep(Engine&, float) override { journal().push_back("sys.physicsStep"); }
    void animate(Engine&, float) override { journal().push_back("sys.animate"); }
    void draw(Engine&) override { journal().push_back("sys.draw"); }
    void endOfFrame(Engine&) override { journal().push_back("sys.endOfFrame"); }
};

// Journals its delayed call and its routine, so they can be placed within the frame.
class Timed : public Recorder {
    HUNT_COMPONENT(Timed)
public:
    void Call() { journal().push_back("Timed.invoke"); }
    // Waits before writing, so each resumption adds one line and nothing is written when the
    // routine is started. The loop has no end of its own.
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            journal().push_back("Timed.routine");
        }
    }
    static void describe(TypeBuilder<Timed>& t) { t.op("Call", &Timed::Call); }
};

// Makes an object with a Recorder in its first update.
class Spawner : public Component {
    HUNT_COMPONENT(Spawner)
public:
    Ref<GameObject> spawned;
    void update() override {
        // The Ref is true while the object lives, so later updates do not make another.
        if (spawned) return;
        GameObject* o = Engine::current().createObject("Spawned");
        o->addComponent<Recorder>();
        spawned = o;
    }
};

// Enables another component from its update.
class Enabler : public Component {
    HUNT_COMPONENT(Enabler)
public:
    Component* target = nullptr;
    void update() override {
        if (target) target->setEnabled(true);
        // Cleared after use, so the target is enabled once and a later setEnabled(false) would not
        // be undone.
        target = nullptr;
    }
};

// Takes its own object down and up again in its update, as a rifle switched to itself does: the
// object is back, but this frame's update has been had (it stops after 5 in one frame).
class SelfToggler : public Component {
    HUNT_COMPONENT(SelfToggler)
public:
    int updates = 0;
    void update() override {
        // The cap ends the loop if re-enabling ever earned another update in the same frame; the
        // test would then see a wrong count instead of hanging.
        if (++updates > 5) return;
        gameObject()->setActive(false);
        gameObject()->setActive(true);
    }
};

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, OneFrameRunsThePhasesInOrder) {
    engine.addSystem(std::make_unique<PhaseRecorder>());
    GameObject* o = engine.createObject("Timed");
    auto* t = o->addComponent<Timed>();
    t->startRoutine(t->loop());
    // Drops awake and onEnable, which ran as the component was added, so the journal starts with
    // the frame itself.
    journal().clear();

    // 0.02 s is exactly one physics step at the default step length.
    t->invoke("Call", 0);
    engine.frame(0.02f);
    EXPECT_EQ(journal(), (Calls{"sys.input", "Timed.start", "Timed.fixedUpdate", "sys.physicsStep",
                                "Timed.update", "Timed.invoke", "Timed.routine", "sys.animate",
                                "Timed.lateUpdate", "sys.draw", "sys.endOfFrame"}));

    journal().clear();
    // The second frame has neither start nor Timed.invoke: a component starts once, and a plain
    // invoke fires once.
    engine.frame(0.02f);
    EXPECT_EQ(journal(), (Calls{"sys.input", "Timed.fixedUpdate", "sys.physicsStep", "Timed.update",
                                "Timed.routine", "sys.animate", "Timed.lateUpdate", "sys.draw",
                                "sys.endOfFrame"}));
}

TEST_F(LifecycleTest, OneObjectsLifeFromCreationToDestruction) {
    Ref<Recorder> rec = makeRecorder("A");
    Ref<GameObject> obj = rec->gameObject();
    EXPECT_EQ(callsOf("A"), (Calls{"awake", "onEnable"}));

    engine.frame(0.02f);
    obj->setActive(false);
    obj->setActive(true);
    engine.frame(0.02f);
    // Switching the object off and on repeats only onDisable and onEnable. Neither awake nor start
    // is called again.
    EXPECT_EQ(callsOf("A"), (Calls{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate",
                                   "onDisable", "onEnable", "fixedUpdate", "update", "lateUpdate"}));

    journal().clear();
    engine.destroy(obj.get());
    EXPECT_TRUE(obj) << "destruction waits for the end of the frame";
    EXPECT_TRUE(callsOf("A").empty());
    engine.frame(0.02f);
    // An object marked for destruction still gets its full share of the frame, and is disabled
    // before it is destroyed.
    EXPECT_EQ(callsOf("A"), (Calls{"fixedUpdate", "update", "lateUpdate", "onDisable", "onDestroy"}));
    EXPECT_FALSE(obj);
    EXPECT_FALSE(rec);
    EXPECT_TRUE(rec == nullptr);

    // A further frame shows that the finished object is not destroyed a second time.
    engine.frame(0.02f);
    EXPECT_EQ(countOf("A.onDestroy"), 1);
}

TEST_F(LifecycleTest, SceneFileObjectsWakeAsTheyBecomeActiveAndEnabled) {
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/lifecycle.json"));
    // Awake for an enabled and a disabled component; nothing below an inactive parent.
    EXPECT_EQ(callsOf("Awake"), (Calls{"awake", "onEnable"}));
    EXPECT_EQ(callsOf("Sleeper"), (Calls{"awake"}));
    EXPECT_TRUE(callsOf("Inner").empty());

    // Waiting alone changes nothing: a disabled component stays awake but not started, and one
    // under an inactive parent has not even been woken.
    frames(3);
    EXPECT_EQ(callsOf("Sleeper"), (Calls{"awake"}));
    EXPECT_TRUE(callsOf("Inner").empty());

    // First enable: start in the next frame, before the first update, and only once.
    auto* sleeper = engine.find("Sleeper")->getComponent<Recorder>();
    sleeper->setEnabled(true);
    engine.frame(0.02f);
    sleeper->setEnabled(false);
    sleeper->setEnabled(true);
    engine.frame(0.02f);
    EXPECT_EQ(callsOf("Sleeper"),
              (Calls{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate", "onDisable",
                     "onEnable", "fixedUpdate", "update", "lateUpdate"}));

    // Holder is inactive, so it has to come from the scene's own lookup.
    GameObject* holder = engine.activeScene()->findByPath("Holder");
    ASSERT_NE(holder, nullptr);
    // Activating the parent wakes the component below it at once, while its start waits for the
    // next frame.
    holder->setActive(true);
    EXPECT_EQ(callsOf("Inner"), (Calls{"awake", "onEnable"}));
    engine.frame(0.02f);
    EXPECT_EQ(callsOf("Inner"), (Calls{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, ComponentEnabledDuringAFrameStartsBeforeItsFirstUpdate) {
    Recorder* late = makeRecorder("Late");
    late->setEnabled(false);
    auto* enabler = engine.createObject("Enabler")->addComponent<Enabler>();
    enabler->target = late;
    journal().clear();

    // Frames of 0.01 s are half a physics step, so fixedUpdate does not fall in every one. The
    // checks therefore compare positions and counts, not a full list of calls.
    frames(3, 0.01f);
    Calls calls = callsOf("Late");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "onEnable");
    auto start = std::find(calls.begin(), calls.end(), "start");
    auto update = std::find(calls.begin(), calls.end(), "update");
    ASSERT_NE(start, calls.end());
    EXPECT_LT(start, update);
    EXPECT_EQ(countOf("Late.start"), 1);
    // Equal counts show that the component did not join a frame halfway, with a lateUpdate but no
    // update.
    EXPECT_EQ(countOf("Late.update"), countOf("Late.lateUpdate"));
}

TEST_F(LifecycleTest, AComponentReenabledAfterItsUpdateWaitsForTheNextFrame) {
    // One that ran before its own re-enabling, one re-enabled before its turn came.
    auto* toggler = engine.createObject("Toggler")->addComponent<SelfToggler>();
    Recorder* later = makeRecorder("Later");
    auto* enabler = engine.createObject("Enabler")->addComponent<Enabler>();
    // This frame gets the starts out of the way, and the counter and journal are then reset so
    // that only the frames under test are counted.
    engine.frame(0.02f);
    toggler->updates = 0;
    journal().clear();
    // The enabler runs after the recorder: disabled now, it is enabled again in the same pass.
    later->setEnabled(false);
    enabler->target = later;
    engine.frame(0.02f);
    // The toggler was off and on again within its own update, yet it gets no second update until
    // the next frame.
    EXPECT_EQ(toggler->updates, 1);
    EXPECT_TRUE(toggler->gameObject()->activeSelf());
    // Disabled before the frame and enabled during it, the recorder still has one update in that
    // frame, not none and not two.
    EXPECT_EQ(countOf("Later.update"), 1);
    engine.frame(0.02f);
    EXPECT_EQ(toggler->updates, 2);
}

TEST_F(LifecycleTest, ObjectCreatedInAnUpdateWakesAtOnceAndStartsNextFrame) {
    auto* spawner = engine.createObject("Spawner")->addComponent<Spawner>();
    engine.frame(0.02f);
    ASSERT_TRUE(spawner->spawned);
    // Waking does not wait for a frame, but start does, since the spawner's update was already
    // under way when the object appeared.
    EXPECT_EQ(callsOf("Spawned"), (Calls{"awake", "onEnable"}));
    engine.frame(0.02f);
    EXPECT_EQ(callsOf("Spawned"),
              (Calls{"awake", "onEnable", "start", "fixedUpdate", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndAComponentCanGoAlone) {
    Recorder* parent = makeRecorder("Parent");
    Ref<Recorder> child = makeRecorder("Child", parent->transform());
    Ref<GameObject> childObj = child->gameObject();

    // A component alone: its object stays.
    Ref<Recorder> second = childObj->addComponent<Recorder>();
    engine.destroy(second.get());
    engine.frame(0.01f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(child);
    EXPECT_EQ(childObj->getComponents<Recorder>().size(), 1u);
    EXPECT_EQ(countOf("Child.onDestroy"), 1);

    engine.destroy(parent->gameObject());
    engine.destroy(parent->gameObject());  // twice is harmless
    engine.frame(0.01f);
    EXPECT_FALSE(child);
    EXPECT_FALSE(childObj);
    EXPECT_EQ(countOf("Parent.onDestroy"), 1);
    EXPECT_EQ(countOf("Child.onDestroy"), 2);
    // The scene started empty, so zero means that the child was removed along with its parent.
    EXPECT_EQ(engine.activeScene()->objectCount(), 0u);
}

struct DelayCase {
    float delay;
    float timeScale;
    float dt;
    int framesAlive;  // frames after which the object is still there; gone one frame later
};

class DelayedDestroyTest : public EngineTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroyTest, CountsGameTime) {
    // At least one frame must follow framesAlive, because destruction happens at a frame's end.
    // With framesAlive at 0, the first check runs before any frame.
    const DelayCase c = GetParam();
    Ref<GameObject> obj = makeRecorder("Doomed")->gameObject();
    Time::setTimeScale(c.timeScale);
    engine.destroy(obj.get(), c.delay);
    frames(c.framesAlive, c.dt);
    EXPECT_TRUE(obj) << "gone too early";
    EXPECT_TRUE(callsOf("Doomed").back() != "onDestroy");
    engine.frame(c.dt);
    EXPECT_FALSE(obj) << "still there after " << c.delay << " s of game time";
    EXPECT_EQ(callsOf("Doomed").back(), "onDestroy");
}

// Each frame adds dt times the scale. For the third case that is 0.125 s, so 1 s is reached in
// frame 8 and the object is alive after 7; for the last it is 0.25 s, so 0.5 s is reached in frame
// 2. The cases with a delay use powers of two, which add up without rounding.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedDestroyTest,
                         ::testing::Values(DelayCase{0.f, 1.f, 0.1f, 0},
                                           DelayCase{1.f, 1.f, 0.25f, 3},
                                           DelayCase{1.f, 0.5f, 0.25f, 7},
                                           DelayCase{0.5f, 2.f, 0.125f, 1}));

TEST_F(LifecycleTest, DelayedDestroyWaitsWhileTimeIsFrozen) {
    Ref<GameObject> obj = makeRecorder("Frozen")->gameObject();
    engine.destroy(obj.get(), 0.1f);
    Time::setTimeScale(0);
    // Ten frames make a full second of real time, ten times the delay, but add no game time.
    frames(10, 0.1f);
    EXPECT_TRUE(obj);
    Time::setTimeScale(1);
    // Two frames, not one, so the result does not hang on whether a single 0.1 s frame exactly
    // reaches the 0.1 s delay.
    frames(2, 0.1f);
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace hunt::test
