/*
 * Exercises coroutines that belong to a component and resume from the engine's frame loop. A
 * Runner supplies the coroutine bodies and appends a word to its trace at each step, so a test
 * starts one, advances frames and compares the trace. Starting runs the body at once up to its
 * first wait; what follows a wait needs a later frame. The parameterised suite pins the exact
 * frame in which a wait ends, and the other tests cover nesting, stopping, destruction,
 * deactivation and starting by name.
 */
#include <functional>
#include <memory>

#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

// Finishes when the test says so.
class ManualOperation : public AsyncOperation {
public:
    bool done = false;
    bool isDone() const override { return done; }
};

class Runner : public Component {
    HUNT_COMPONENT(Runner)
public:
    std::vector<std::string> trace;
    uint64_t resumedAt = 0;
    // Filled in by the test from what startRoutine returns, which happens after the body has
    // already run to its first wait. A body may therefore read it only after waiting once.
    RoutineId self = 0;

    void note(const std::string& s) { trace.push_back(s); }

    Routine waitThen(detail::WaitAwaiter wait) {
        note("begin");
        co_await wait;
        resumedAt = Time::frameCount();
        note("end");
    }
    Routine inner(int frames) {
        note("inner-begin");
        for (int i = 0; i < frames; ++i) co_await nextFrame();
        note("inner-end");
    }
    Routine middle() {
        note("middle-begin");
        co_await inner(2);
        note("middle-end");
    }
    Routine outer() {
        note("outer-begin");
        co_await middle();
        note("outer-end");
    }
    // Never finishes by itself. The number equals the frames passed since the start, tick0 being
    // written during the start itself, so the last tick tells how long it ran.
    Routine ticker() {
        for (int i = 0;; ++i) {
            note("tick" + std::to_string(i));
            co_await nextFrame();
        }
    }
    // Stopping from inside does not cut the body off at the call: it goes on to the next co_await,
    // and what follows that never runs. Hence same-resume appears in the trace and after does not.
    Routine stopsItself(bool byId) {
        note("before");
        co_await nextFrame();
        if (byId)
            stopRoutine(self);
        else
            stopAllRoutines();
        note("same-resume");
        co_await nextFrame();
        note("after");
    }
    Routine destroysItsObject() {
        co_await nextFrame();
        Engine::current().destroy(gameObject());
        note("same-resume");
        co_await nextFrame();
        note("after");
    }
    // Operations reached by name.
    Routine Blink() {
        note("blink");
        co_await nextFrame();
        note("blinked");
    }
    Routine WaitFrames(int n) {
        for (int i = 0; i < n; ++i) co_await nextFrame();
        note("waited " + std::to_string(n));
    }
    void Plain() { note("plain"); }

    // Makes the three methods reachable by string. Plain goes in beside the two coroutines so that
    // a test can ask to start an operation that is no routine.
    static void describe(TypeBuilder<Runner>& t) {
        t.op("Blink", &Runner::Blink).op("WaitFrames", &Runner::WaitFrames).op("Plain", &Runner::Plain);
    }
};

using Trace = std::vector<std::string>;

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runner = engine.createObject("Runner")->addComponent<Runner>();
    }
    Runner* runner = nullptr;
};

struct WaitCase {
    const char* name;
    // A factory and not a ready awaiter, so the wait is made inside the running test, after the
    // time scale has been set.
    std::function<detail::WaitAwaiter()> wait;
    float timeScale;
    uint64_t resumesAt;  // frames of 0.1 s real time
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows its name in place of
// the raw bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheFrameTheWaitIsOver) {
    const WaitCase& c = GetParam();
    Time::setTimeScale(c.timeScale);
    runner->startRoutine(runner->waitThen(c.wait()));
    EXPECT_EQ(runner->trace, Trace{"begin"}) << "runs at once up to its first wait";
    for (uint64_t f = 1; f < c.resumesAt; ++f) {
        engine.frame(0.1f);
        ASSERT_EQ(runner->trace.size(), 1u) << "resumed early, in frame " << f;
    }
    engine.frame(0.1f);
    EXPECT_EQ(runner->trace, (Trace{"begin", "end"}));
    EXPECT_EQ(runner->resumedAt, c.resumesAt);
    EXPECT_EQ(engine.routines().count(), 0u);
}

// Completed before the tests run, for the case where there is nothing left to wait for. The lambda
// in the table reads this variable when the test calls it, not when the table is built.
std::shared_ptr<ManualOperation> g_finished = [] {
    auto op = std::make_shared<ManualOperation>();
    op->done = true;
    return op;
}();

// Game waits add up scaled time: 0.5 s at half speed gains 0.05 s a frame and needs 10 frames,
// while at double speed two frames give 0.4 s and the third reaches 0.6 s. Real waits leave the
// scale out, so 0.25 s takes three frames of 0.1 s even at scale 0.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        WaitCase{"GameSeconds", [] { return seconds(0.5f); }, 1.f, 5},
        WaitCase{"GameSecondsAtHalfSpeed", [] { return seconds(0.5f); }, 0.5f, 10},
        WaitCase{"GameSecondsAtDoubleSpeed", [] { return seconds(0.5f); }, 2.f, 3},
        WaitCase{"ZeroSecondsLastsAFrame", [] { return seconds(0); }, 1.f, 1},
        WaitCase{"RealSecondsIgnoreScale", [] { return realSeconds(0.5f); }, 0.01f, 5},
        WaitCase{"RealSecondsWhileFrozen", [] { return realSeconds(0.25f); }, 0.f, 3},
        WaitCase{"ZeroRealSecondsLastsAFrame", [] { return realSeconds(0); }, 1.f, 1},
        WaitCase{"NextFrame", [] { return nextFrame(); }, 1.f, 1},
        WaitCase{"ConditionAlreadyTrueLastsAFrame", [] { return waitUntil([] { return true; }); }, 1.f, 1},
        WaitCase{"Condition", [] { return waitUntil([] { return Time::frameCount() >= 4; }); }, 1.f, 4},
        WaitCase{"FinishedOperationLastsAFrame", [] { return waitFor(g_finished); }, 1.f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitsForAnAsynchronousOperation) {
    auto op = std::make_shared<ManualOperation>();
    runner->startRoutine(runner->waitThen(waitFor(op)));
    frames(5);
    EXPECT_EQ(runner->trace, Trace{"begin"});
    op->done = true;
    engine.frame(0.1f);
    EXPECT_EQ(runner->trace, (Trace{"begin", "end"}));
}

TEST_F(RoutineTest, NestedRoutinesFinishInsideOut) {
    runner->startRoutine(runner->outer());
    EXPECT_EQ(runner->trace, (Trace{"outer-begin", "middle-begin", "inner-begin"}));
    // Two frames finish inner; the four that follow leave room for middle and outer to end,
    // without fixing in which frame each does.
    frames(2);
    ASSERT_GE(runner->trace.size(), 4u);
    EXPECT_EQ(runner->trace[3], "inner-end");
    frames(4);
    EXPECT_EQ(runner->trace, (Trace{"outer-begin", "middle-begin", "inner-begin", "inner-end",
                                    "middle-end", "outer-end"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, StoppingOneStopsItAndWhatItWaitsFor) {
    RoutineId ticks = runner->startRoutine(runner->ticker());
    RoutineId nested = runner->startRoutine(runner->outer());
    frames(1);
    runner->stopRoutine(nested);
    EXPECT_FALSE(engine.routines().isRunning(nested));
    EXPECT_TRUE(engine.routines().isRunning(ticks));
    frames(5);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "inner-end"), 0);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "outer-end"), 0);
    // tick0 came at the start, tick1 in the first frame and five more in the next five: stopping
    // the nested routine did not disturb this one.
    EXPECT_EQ(runner->trace.back(), "tick6");

    runner->stopAllRoutines();
    EXPECT_EQ(engine.routines().count(), 0u);
    frames(2);
    EXPECT_EQ(runner->trace.back(), "tick6");
    runner->stopRoutine(ticks);  // stopping a stopped routine is harmless
}

TEST_F(RoutineTest, StopAllTouchesOnlyItsOwnComponent) {
    auto* other = engine.createObject("Other")->addComponent<Runner>();
    runner->startRoutine(runner->ticker());
    other->startRoutine(other->ticker());
    runner->stopAllRoutines();
    frames(2);
    EXPECT_EQ(runner->trace, Trace{"tick0"});
    EXPECT_EQ(other->trace, (Trace{"tick0", "tick1", "tick2"}));
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    for (bool byId : {true, false}) {
        runner->trace.clear();
        runner->self = runner->startRoutine(runner->stopsItself(byId));
        frames(3);
        EXPECT_EQ(runner->trace, (Trace{"before", "same-resume"})) << "by id: " << byId;
        EXPECT_EQ(engine.routines().count(), 0u);
    }
}

TEST_F(RoutineTest, ARoutineCanDestroyItsOwnObject) {
    Ref<Runner> ref = runner;
    auto* other = engine.createObject("Other")->addComponent<Runner>();
    other->startRoutine(other->ticker());
    runner->startRoutine(runner->destroysItsObject());
    engine.frame(0.1f);
    EXPECT_FALSE(ref) << "gone at the end of the frame";
    frames(3);
    EXPECT_EQ(engine.routines().count(), 1u);
    EXPECT_EQ(other->trace.back(), "tick4");
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    runner->startRoutine(runner->ticker());
    frames(1);
    runner->gameObject()->setActive(false);
    // Checked without running a frame: deactivation stops routines at once, unlike destroy, which
    // waits for the frame to end.
    EXPECT_EQ(engine.routines().count(), 0u);
    frames(2);
    runner->gameObject()->setActive(true);
    frames(2);
    EXPECT_EQ(runner->trace, (Trace{"tick0", "tick1"})) << "a stopped routine does not come back";

    // Deactivating a parent stops the routines of its children; an inactive object starts none.
    GameObject* parent = engine.createObject("Parent");
    auto* child = engine.createObject("Child", parent->transform())->addComponent<Runner>();
    child->startRoutine(child->ticker());
    parent->setActive(false);
    EXPECT_EQ(engine.routines().count(), 0u);
    // An id of 0 means nothing was started. The trace shows that not even the part before the
    // first wait ran.
    EXPECT_EQ(child->startRoutine(child->ticker()), 0u);
    EXPECT_EQ(child->trace, Trace{"tick0"});

    parent->setActive(true);
    child->startRoutine(child->ticker());
    engine.destroy(parent);
    engine.frame(0.1f);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, RoutinesStartByOperationName) {
    EXPECT_TRUE(runner->startRoutine("Blink"));
    EXPECT_TRUE(runner->startRoutine("WaitFrames", Value(2)));
    EXPECT_EQ(runner->trace, Trace{"blink"});
    frames(2);
    EXPECT_EQ(runner->trace, (Trace{"blink", "blinked", "waited 2"}));

    // Calling a routine operation starts it too.
    EXPECT_TRUE(runner->call("Blink"));
    EXPECT_EQ(engine.routines().count(), 1u);

    // Reading the errors also empties them, so the two counted below come from the two refused
    // starts.
    errors();
    EXPECT_FALSE(runner->startRoutine("Nope"));
    EXPECT_FALSE(runner->startRoutine("Plain"));
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(std::count(runner->trace.begin(), runner->trace.end(), "plain"), 0);
}

}  // namespace
}  // namespace hunt::test
