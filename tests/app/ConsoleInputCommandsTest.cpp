/*
 * Checks the console's `input` and `press` commands on an engine with the input and interface
 * systems attached. A command only queues scripted input; the next engine.frame applies it, and
 * the test then reads the result through `input state` or a click counter. Refused lines must
 * answer an error and leave the queue empty. A last test runs the same commands on an engine that
 * lacks those systems.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Console.h"
#include "app/ConsoleInputCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace hunt;
using json = nlohmann::json;

namespace {

// A 1280x720 screen with a canvas holding a button "Canvas/Play" 200 px right of and 100 px
// below the centre, and an inactive button "Canvas/Hidden".
class ConsoleInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        // The engine owns both systems and the fixture keeps plain pointers to them. The input
        // system comes first because the interface system is built with a pointer to it.
        input = static_cast<InputSystem*>(engine.addSystem(std::make_unique<InputSystem>()));
        ui = static_cast<UiSystem*>(engine.addSystem(std::make_unique<UiSystem>(input)));
        installFileLoaders(engine);
        ASSERT_TRUE(
            engine.scenes().loadNow(HUNT_SOURCE_DIR "/tests/engine/input/fixtures/empty.json"));
        GameObject* canvas = engine.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        GameObject* play = engine.createObject("Play", canvas->transform());
        play->addComponent<RectTransform>()->anchoredPosition = {200, 100};
        play->addComponent<Image>();
        // The listener captures the fixture, whose `clicks` tells whether a press really reached
        // the button.
        play->addComponent<Button>()->addListener([this] { ++clicks; });
        GameObject* hidden = engine.createObject("Hidden", canvas->transform());
        hidden->addComponent<RectTransform>();
        hidden->setActive(false);
        engine.createObject("Plain");
        addInputCommands(console);
    }
    // The quiet switch belongs to the whole process, so it is turned back for the tests that
    // follow.
    void TearDown() override { Log::setQuiet(false); }

    // Runs a line and unwraps its answer. An error answer marks the test as failed, showing the
    // line and the full reply, but does not stop it: the caller gets a null json instead.
    json value(const std::string& line) {
        json r = console.run(line);
        EXPECT_TRUE(r.contains("value")) << line << " -> " << r.dump();
        return r.value("value", json());
    }

    Engine engine;
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    // Declared after `engine`, because it is built from it; members are also destroyed in reverse
    // order, so the console goes first.
    Console console{engine};
    int clicks = 0;
};

}  // namespace

// Each command, then one frame, then what `input state` reports.
TEST_F(ConsoleInputTest, CommandsFeedTheNextFrame) {
    struct Case {
        const char* line;
        // A JSON Pointer such as /touches/0/delta. Looking up a path that is absent throws, which
        // also fails the test.
        const char* pointer;  // into `input state`
        json expected;
    };
    // The rows share one engine and build on each other, so their order matters. Key w stays down
    // until its own `up` row, which is why the second row reports two keys. Touch 3 begins at (10,
    // 20) and moves to (14, 20), giving the delta (4, 0). Phase words are taken as Moved or
    // cancelled, yet the state reports canceled. A scroll of 1 reads as 0.1 on its axis.
    const Case cases[] = {
        {"input key w down", "/keys", json::array({"w"})},
        {"input key \"left shift\" down", "/keys", json::array({"w", "left shift"})},
        {"input key w up", "/keys", json::array({"left shift"})},
        {"input button Fire1 down", "/buttons/Fire1", true},
        {"input axis \"Mouse X\" 2.5", "/axes/Mouse X", 2.5},
        {"input axis Horizontal -1", "/axes/Horizontal", -1},
        {"input touch 3 10 20 began",
         "/touches/0",
         {{"id", 3}, {"position", {10, 20}}, {"delta", {0, 0}}, {"phase", "began"}, {"taken", false}}},
        {"input touch 3 14 20 Moved", "/touches/0/delta", {4, 0}},
        {"input touch 3 14 20 cancelled", "/touches/0/phase", "canceled"},
        {"input mouse 5 6", "/mouse", {5, 6}},
        {"input scroll 1", "/axes/Mouse ScrollWheel", 0.1f},
        {"input focus off", "/focused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(value(c.line), true);
        // The command has already answered true, but the state is read only after this frame has
        // taken the queued input in.
        engine.frame(0.1f);
        EXPECT_EQ(value("input state").at(json::json_pointer(c.pointer)), c.expected);
    }
}

TEST_F(ConsoleInputTest, BadCommandsAnswerAnErrorAndQueueNothing) {
    // Covers missing and surplus words, unknown names, numbers with a tail, nan, and values or
    // touch ids out of range. The "mouse x" row shows that axis names are case-sensitive, since
    // "Mouse X" is accepted above.
    const char* const lines[] = {
        "input",
        "input jump",
        "input key",
        "input key hyper down",
        "input key w sideways",
        "input key w down now",
        "input button Fire3 down",
        "input button Jump held",
        "input axis Sideways 1",
        "input axis \"mouse x\" 1",
        "input axis Horizontal fast",
        "input axis Horizontal 1.5x",
        "input axis Horizontal nan",
        "input axis Horizontal 1e9",
        "input touch one 1 2 began",
        "input touch -1 1 2 began",
        "input touch 100 1 2 began",
        "input touch 1 1 2 lifted",
        "input touch 1 1e99 2 began",
        "input touch 1 1 2",
        "input mouse 1",
        "input scroll lots",
        "input focus maybe",
        "input state now",
        "press",
        "press Nowhere",
        "press Canvas/Hidden",  // inactive objects take no press
        "press Plain",          // no rectangle
    };
    for (const char* line : lines) {
        json r = console.run(line);
        EXPECT_TRUE(r.contains("error") && r["error"].is_string() && !r["error"].empty())
            << line << " -> " << r.dump();
    }
    // No frame ran in this test, so anything a refused line had queued would still be counted
    // here.
    EXPECT_EQ(input->scripted().pending(), 0u);
}

// `press` taps the centre of the widget's screen rectangle (the kit and the interface count alike);
// the click lands in the next frame through the kit and the interface.
TEST_F(ConsoleInputTest, PressClicksTheWidget) {
    json v = value("press Canvas/Play");
    EXPECT_EQ(v["object"], "Canvas/Play");
    // The centre of the 1280x720 screen is (640, 360); the offset (200, 100) puts the button's
    // centre at (840, 460), with y growing downwards.
    EXPECT_EQ(v["at"], json::array({840, 460}));
    // The press is only queued so far; the listener runs during the frame below.
    EXPECT_EQ(clicks, 0);
    engine.frame(0.1f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(value("input state")["touches"], json::array());  // a bare press, not a finger
}

TEST(ConsoleInputWithoutSystems, AnswerErrors) {
    Log::setQuiet(true);
    Engine engine;
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_SOURCE_DIR "/tests/engine/input/fixtures/empty.json"));
    // Box has a rectangle, so `press` cannot be refused for want of one.
    engine.createObject("Box")->addComponent<RectTransform>();
    Console console(engine);
    addInputCommands(console);
    EXPECT_TRUE(console.run("input key w down").contains("error"));
    EXPECT_TRUE(console.run("input state").contains("error"));
    EXPECT_TRUE(console.run("press Box").contains("error"));
    // The commands were registered before this system existed, yet `input key` works from here on,
    // so they look the system up when they run and not when they are added.
    engine.addSystem(std::make_unique<InputSystem>());
    EXPECT_TRUE(console.run("press Box").contains("error"));  // still no interface
    EXPECT_TRUE(console.run("input key w down").contains("value"));
    Log::setQuiet(false);
}
