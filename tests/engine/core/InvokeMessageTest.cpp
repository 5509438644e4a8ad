/*
 * Tests the two ways of calling a component's operation by name: invoke, which runs it later in
 * game time, and messages, which run it at once on an object, its ancestors or its descendants.
 * Receiver is the target for both. It notes the frame of its timed calls and writes what it heard
 * into a list shared by all Receivers, so order across objects can be compared. The fixtures clear
 * that list for each test because it is static and outlives them. The timing tests mostly use
 * frames of 0.1 s and compare frame numbers.
 */
#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

// Writes what reached it, with the frame, into a shared list.
class Receiver : public Component {
    HUNT_COMPONENT(Receiver)
public:
    // One list for all instances shows the order in which different objects were reached, which
    // per-object lists could not.
    static std::vector<std::string>& heard() {
        static std::vector<std::string> lines;
        return lines;
    }
    std::vector<uint64_t> pingFrames;
    int rescheduled = 0;

    void Ping() {
        pingFrames.push_back(Time::frameCount());
        hear("Ping");
    }
    // Reschedules itself on its first two calls and not on the third, so a single outside invoke
    // leads to exactly three calls.
    void PingAgain() {
        pingFrames.push_back(Time::frameCount());
        if (rescheduled++ < 2) invoke("PingAgain", 0);
    }
    // Cancels the repeat while its own call is still running, the case where a scheduler could
    // lose its place in its list.
    void StopRepeating() {
        pingFrames.push_back(Time::frameCount());
        cancelInvoke("StopRepeating");
    }
    // Prints tenths as a whole number to avoid depending on float formatting: 10.5 becomes 105/10.
    void Damage(float amount) { hear("Damage " + std::to_string(static_cast<int>(amount * 10)) + "/10"); }
    void SetLevel(int level) { hear("SetLevel " + std::to_string(level)); }
    void SetFlag(bool flag) { hear(std::string("SetFlag ") + (flag ? "true" : "false")); }
    void Say(std::string text) { hear("Say " + text); }
    void Target(GameObject* o) { hear("Target " + (o ? o->name() : std::string("none"))); }
    void Hit(Receiver* r) { hear("Hit " + (r ? r->gameObject()->name() : std::string("none"))); }

    // Operations are found by the names given here. Component methods left out of this list cannot
    // be reached by invoke or by a message.
    static void describe(TypeBuilder<Receiver>& t) {
        t.op("Ping", &Receiver::Ping)
            .op("PingAgain", &Receiver::PingAgain)
            .op("StopRepeating", &Receiver::StopRepeating)
            .op("Damage", &Receiver::Damage)
            .op("SetLevel", &Receiver::SetLevel)
            .op("SetFlag", &Receiver::SetFlag)
            .op("Say", &Receiver::Say)
            .op("Target", &Receiver::Target)
            .op("Hit", &Receiver::Hit);
    }

private:
    void hear(const std::string& what) { heard().push_back(gameObject()->name() + " " + what); }
};

// Schedules a call from inside its update, in the frame given.
class LateScheduler : public Component {
    HUNT_COMPONENT(LateScheduler)
public:
    Receiver* target = nullptr;
    uint64_t inFrame = 0;
    // Update comes before the delayed calls within a frame, so a zero delay asked for here could
    // fire in the same frame if the scheduler did not hold it back.
    void update() override {
        if (Time::frameCount() == inFrame) target->invoke("Ping", 0);
    }
};

using Frames = std::vector<uint64_t>;

class InvokeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Receiver::heard().clear();
        rx = engine.createObject("Rx")->addComponent<Receiver>();
    }
    Receiver* rx = nullptr;
};

TEST_F(InvokeTest, OnceAfterADelayInGameTime) {
    struct Case {
        float delay;
        float scale;
        uint64_t frame;  // of 0.1 s real time
    };
    // The frame is the first at which scaled time reaches the delay. At half speed each frame adds
    // 0.05 s, so 0.5 s takes 10 frames; at double speed 0.25 s is passed in the second, at 0.4 s.
    // A zero delay still waits for the next frame.
    const Case cases[] = {{0.5f, 1.f, 5}, {0.5f, 0.5f, 10}, {0.f, 1.f, 1}, {0.25f, 2.f, 2}};
    for (const Case& c : cases) {
        rx->pingFrames.clear();
        Time::setTimeScale(c.scale);
        // The frame count runs on from case to case, so the expected frame is relative to this
        // base.
        const uint64_t base = Time::frameCount();
        rx->invoke("Ping", c.delay);
        EXPECT_TRUE(rx->isInvoking("Ping"));
        // Twelve frames go past the latest expected call, frame 10, so a second firing soon after
        // would be noticed too.
        frames(12, 0.1f);
        EXPECT_EQ(rx->pingFrames, Frames{base + c.frame}) << c.delay << " s at scale " << c.scale;
        EXPECT_FALSE(rx->isInvoking("Ping"));
    }
}

TEST_F(InvokeTest, RepeatingKeepsItsOwnScheduleUntilCancelled) {
    rx->invokeRepeating("Ping", 0.5f, 1.f);
    frames(30, 0.1f);
    // The first call comes after 0.5 s and the others a full second apart, counted from the
    // schedule: 0.5, 1.5 and 2.5 s.
    EXPECT_EQ(rx->pingFrames, (Frames{5, 15, 25}));
    EXPECT_TRUE(rx->isInvoking("Ping"));
    rx->cancelInvoke("Ping");
    EXPECT_FALSE(rx->isInvoking("Ping"));
    frames(20, 0.1f);
    EXPECT_EQ(rx->pingFrames.size(), 3u);

    // A rate shorter than a frame fires once a frame, not in bursts.
    rx->pingFrames.clear();
    rx->invokeRepeating("Ping", 0, 0);
    frames(5, 0.1f);
    // Thirty and then twenty frames have gone by, so the next five are 51 to 55, with one call in
    // each.
    EXPECT_EQ(rx->pingFrames, (Frames{51, 52, 53, 54, 55}));
}

TEST_F(InvokeTest, CancelAllAndCancelFromInsideTheCall) {
    rx->invoke("Ping", 0.2f);
    rx->invokeRepeating("PingAgain", 0.2f, 0.1f);
    rx->cancelInvoke();
    EXPECT_FALSE(rx->isInvoking("Ping"));
    EXPECT_FALSE(rx->isInvoking("PingAgain"));
    frames(5, 0.1f);
    EXPECT_TRUE(rx->pingFrames.empty());

    rx->invokeRepeating("StopRepeating", 0.1f, 0.1f);
    frames(5, 0.1f);
    // Five frames passed before the scheduling, so the first call falls in frame 6. It cancels the
    // repeat there, and frames 7 to 10 add nothing.
    EXPECT_EQ(rx->pingFrames, Frames{6});
}

TEST_F(InvokeTest, ACallScheduledDuringAFrameWaitsForTheNext) {
    // From a call: each re-scheduling lands one frame later.
    rx->invoke("PingAgain", 0);
    frames(5, 0.1f);
    EXPECT_EQ(rx->pingFrames, (Frames{1, 2, 3}));

    // From an update.
    rx->pingFrames.clear();
    auto* s = engine.createObject("Scheduler")->addComponent<LateScheduler>();
    s->target = rx;
    // Two frames ahead, so the scheduler is already being updated normally when it makes its
    // request.
    s->inFrame = Time::frameCount() + 2;
    frames(4, 0.1f);
    EXPECT_EQ(rx->pingFrames, Frames{s->inFrame + 1});
}

TEST_F(InvokeTest, UnknownOperationsAndDestroyedTargets) {
    rx->invoke("Nope", 0);
    // An unknown name is reported once, when it is scheduled, and leaves nothing pending.
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(rx->isInvoking("Nope"));

    Ref<Receiver> ref = rx;
    rx->invokeRepeating("Ping", 0.3f, 0.1f);
    // The object goes at the end of the first frame, 0.1 s in, well before the first call is due
    // at 0.3 s. The empty invoker shows that the pending repeat went with it.
    engine.destroy(rx->gameObject());
    frames(5, 0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.invoker().count(), 0u);
    EXPECT_TRUE(Receiver::heard().empty()) << "destroyed at the end of the frame before its first call";
}

// Builds Rx > Mid > Low, with an inactive Off beside Low. Mid carries two Receivers, to show that
// a message reaches both, and a Recorder, which has to be passed over quietly.
class MessageTest : public InvokeTest {
protected:
    void SetUp() override {
        InvokeTest::SetUp();
        top = rx->gameObject();
        mid = engine.createObject("Mid", top->transform());
        mid->addComponent<Receiver>();
        mid->addComponent<Receiver>();
        mid->addComponent<Recorder>();  // has no such operations
        low = engine.createObject("Low", mid->transform());
        low->addComponent<Receiver>();
        GameObject* off = engine.createObject("Off", mid->transform());
        off->addComponent<Receiver>();
        off->setActive(false);
        Receiver::heard().clear();
    }
    GameObject* top = nullptr;
    GameObject* mid = nullptr;
    GameObject* low = nullptr;
};

TEST_F(MessageTest, ToAnObjectUpwardsAndToItsChildren) {
    using Heard = std::vector<std::string>;
    EXPECT_TRUE(mid->sendMessage("Ping"));
    EXPECT_EQ(Receiver::heard(), (Heard{"Mid Ping", "Mid Ping"})) << "every component with the operation";

    Receiver::heard().clear();
    EXPECT_TRUE(low->sendMessageUpwards("Ping"));
    // Going upwards begins with the object itself and ends at the root, with both of Mid's
    // Receivers heard on the way.
    EXPECT_EQ(Receiver::heard(), (Heard{"Low Ping", "Mid Ping", "Mid Ping", "Rx Ping"}));

    Receiver::heard().clear();
    EXPECT_TRUE(mid->broadcastMessage("Ping"));
    EXPECT_EQ(Receiver::heard(), (Heard{"Mid Ping", "Mid Ping", "Low Ping"})) << "inactive children skipped";

    Receiver::heard().clear();
    EXPECT_TRUE(top->broadcastMessage("Ping"));
    // One from Rx, two from Mid and one from Low; Off stays silent.
    EXPECT_EQ(Receiver::heard().size(), 4u);
}

TEST_F(MessageTest, NoReceiverIsFine) {
    // Empties the log, so the check for no errors below covers only the messages sent in this
    // test.
    errors();
    EXPECT_FALSE(mid->sendMessage("Nobody"));
    EXPECT_FALSE(low->sendMessageUpwards("Nobody", 3));
    EXPECT_FALSE(top->broadcastMessage("Nobody", "text"));
    GameObject* bare = engine.createObject("Bare");
    EXPECT_FALSE(bare->sendMessage("Ping"));
    EXPECT_TRUE(Receiver::heard().empty());
    EXPECT_TRUE(errors().empty()) << "no receiver is not an error";

    // Looked up through the scene, since engine.find skips inactive objects.
    GameObject* off = engine.activeScene()->findByPath("Rx/Mid/Off");
    EXPECT_FALSE(off->sendMessage("Ping")) << "an inactive object takes no messages";
    EXPECT_TRUE(Receiver::heard().empty());
}

TEST_F(MessageTest, CarriesOneArgumentOfEachKind) {
    struct Case {
        const char* operation;
        Value arg;
        const char* heard;
    };
    Receiver* lowRx = low->getComponent<Receiver>();
    // Objects travel as plain Object pointers and are converted to the parameter's type on
    // arrival. When the type does not fit, as with a GameObject sent to Hit, the operation still
    // runs and receives null, so sendMessage returns true there as well.
    const Case cases[] = {
        {"Damage", Value(10.5f), "Low Damage 105/10"},
        {"Damage", Value(3), "Low Damage 30/10"},  // an integer where a float is taken
        {"SetLevel", Value(7), "Low SetLevel 7"},
        {"SetLevel", Value(-2), "Low SetLevel -2"},
        {"SetFlag", Value(true), "Low SetFlag true"},
        {"SetFlag", Value(false), "Low SetFlag false"},
        {"Say", Value("Head shot"), "Low Say Head shot"},
        {"Say", Value(std::string()), "Low Say "},
        {"Target", Value(static_cast<Object*>(mid)), "Low Target Mid"},
        {"Target", Value(static_cast<Object*>(nullptr)), "Low Target none"},
        {"Hit", Value(static_cast<Object*>(lowRx)), "Low Hit Low"},
        {"Hit", Value(static_cast<Object*>(mid)), "Low Hit none"},  // not a Receiver
    };
    for (const Case& c : cases) {
        Receiver::heard().clear();
        EXPECT_TRUE(low->sendMessage(c.operation, c.arg)) << c.operation;
        EXPECT_EQ(Receiver::heard(), std::vector<std::string>{c.heard}) << c.operation;
    }
    // Upwards, the argument reaches every level.
    Receiver::heard().clear();
    low->sendMessageUpwards("SetLevel", 4);
    EXPECT_EQ(Receiver::heard(),
              (std::vector<std::string>{"Low SetLevel 4", "Mid SetLevel 4", "Mid SetLevel 4", "Rx SetLevel 4"}));
}

}  // namespace
}  // namespace hunt::test
