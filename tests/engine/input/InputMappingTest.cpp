#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestFixture.h"
#include "engine/input/Input.h"

using hunt::Input::getAxis;
using hunt::Input::getAxisRaw;

namespace {

const char* const kButtons[] = {"Jump", "Fire1", "Fire2"};
const char* const kAxes[] = {"Mouse X", "Mouse Y", "Horizontal", "Vertical", "Mouse ScrollWheel"};

struct KeyCase {
    const char* key;     // as a script names it
    const char* held;    // as game code asks for it
    const char* button;  // the virtual button it drives, if any
    const char* axis;    // the virtual axis it drives, if any
    float direction;
};

const KeyCase kKeyCases[] = {
    {"space", "space", "Jump", nullptr, 0},
    {"left ctrl", "left ctrl", "Fire1", nullptr, 0},
    {"mouse 0", "mouse 0", "Fire1", nullptr, 0},
    {"left alt", "left alt", "Fire2", nullptr, 0},
    {"mouse 1", "mouse 1", "Fire2", nullptr, 0},
    {"w", "w", nullptr, "Vertical", 1},
    {"up", "up", nullptr, "Vertical", 1},
    {"s", "s", nullptr, "Vertical", -1},
    {"down", "down", nullptr, "Vertical", -1},
    {"a", "a", nullptr, "Horizontal", -1},
    {"left", "left", nullptr, "Horizontal", -1},
    {"d", "d", nullptr, "Horizontal", 1},
    {"right", "right", nullptr, "Horizontal", 1},
    {"W", "w", nullptr, "Vertical", 1},  // letters in either case
    {"left shift", "left shift", nullptr, nullptr, 0},
    {"right ctrl", "right ctrl", nullptr, nullptr, 0},  // only the left one fires
    {"escape", "escape", nullptr, nullptr, 0},
    {"f11", "f11", nullptr, nullptr, 0},
    {"r", "r", nullptr, nullptr, 0},
};

}  // namespace

// Each key through three frames (down, held, up): its own state, the button and axis it drives,
// and that nothing else moves.
TEST_F(InputTest, KeysDriveTheirButtonsAndAxes) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.key);
        const float heldFrames[] = {1, 2};  // the smoothed axis after one and two 0.1 s frames
        for (int f = 0; f < 3; ++f) {
            if (f != 1) {
                ASSERT_TRUE(script().key(c.key, f == 0));
            }
            frame(0.1f);
            EXPECT_EQ(hunt::Input::getKey(c.held), f < 2);
            EXPECT_EQ(hunt::Input::getKeyDown(c.held), f == 0);
            EXPECT_EQ(hunt::Input::getKeyUp(c.held), f == 2);
            for (const char* b : kButtons) {
                bool mine = c.button && std::string(c.button) == b;
                EXPECT_EQ(hunt::Input::getButton(b), mine && f < 2) << b;
                EXPECT_EQ(hunt::Input::getButtonDown(b), mine && f == 0) << b;
                EXPECT_EQ(hunt::Input::getButtonUp(b), mine && f == 2) << b;
            }
            for (const char* a : kAxes) {
                bool mine = c.axis && std::string(c.axis) == a;
                float raw = mine && f < 2 ? c.direction : 0;
                // Up 0.3 a frame, then down 0.3 a frame once released.
                float smooth = mine ? c.direction * 0.3f * (f < 2 ? heldFrames[f] : 1) : 0;
                EXPECT_FLOAT_EQ(getAxisRaw(a), raw) << a;
                EXPECT_NEAR(getAxis(a), smooth, 1e-5f) << a;
            }
        }
        frame(1);  // let the smoothed axis settle before the next key
    }
}

namespace {

// One frame of a smoothing script: keys going down ("+d") or up ("-d"), the frame's real time,
// and Horizontal afterwards.
struct SmoothStep {
    std::vector<std::string> keys;
    float dt;
    float expected;
};

struct SmoothCase {
    const char* name;
    std::vector<SmoothStep> steps;
};

const SmoothCase kSmoothCases[] = {
    {"rises by sensitivity 3 and stops at 1",
     {{{"+d"}, 0.1f, 0.3f}, {{}, 0.1f, 0.6f}, {{}, 0.2f, 1.f}, {{}, 0.2f, 1.f}}},
    {"falls back by gravity 3 and stops at 0",
     {{{"+d"}, 0.2f, 0.6f}, {{"-d"}, 0.1f, 0.3f}, {{}, 0.1f, 0.f}, {{}, 0.1f, 0.f}}},
    {"snaps to 0 when turned the other way",
     {{{"+d"}, 0.3f, 0.9f}, {{"-d", "+a"}, 0.1f, -0.3f}, {{}, 0.1f, -0.6f}}},
    {"both sides held cancel out", {{{"+d"}, 0.2f, 0.6f}, {{"+a"}, 0.1f, 0.3f}, {{}, 0.1f, 0.f}}},
    {"arrow and letter on one side do not add up",
     {{{"+d", "+right"}, 0.3f, 0.9f}, {{}, 0.3f, 1.f}}},
    {"a key pressed and released in one frame counts for nothing", {{{"+d", "-d"}, 0.1f, 0.f}}},
};

}  // namespace

TEST_F(InputTest, HorizontalSmoothsTowardTheKeys) {
    for (const SmoothCase& c : kSmoothCases) {
        SCOPED_TRACE(c.name);
        for (const SmoothStep& s : c.steps) {
            for (const std::string& k : s.keys) ASSERT_TRUE(script().key(k.substr(1), k[0] == '+'));
            frame(s.dt);
            EXPECT_NEAR(getAxis("Horizontal"), s.expected, 1e-5f);
        }
        for (const char* k : {"a", "d", "right"}) script().key(k, false);
        frame(1);
        frame(1);
        ASSERT_EQ(getAxis("Horizontal"), 0.f);
    }
}

// Smoothing runs on real time: slow motion must not slow the player's keys.
TEST_F(InputTest, SmoothingIgnoresTheTimeScale) {
    hunt::Time::setTimeScale(0.01f);
    script().key("w", true);
    frame(0.1f);
    EXPECT_NEAR(getAxis("Vertical"), 0.3f, 1e-5f);
}

// A button held by a script and by a key at once is released only when both let go; a script's
// press and release within one frame shows both edges.
TEST_F(InputTest, ScriptedButtonsCombineWithKeys) {
    script().button("Fire1", true);
    script().key("left ctrl", true);
    frame();
    EXPECT_TRUE(hunt::Input::getButtonDown("Fire1"));
    script().button("Fire1", false);
    frame();
    EXPECT_TRUE(hunt::Input::getButton("Fire1"));
    EXPECT_FALSE(hunt::Input::getButtonUp("Fire1"));
    script().key("left ctrl", false);
    frame();
    EXPECT_TRUE(hunt::Input::getButtonUp("Fire1"));

    script().button("Jump", true);
    script().button("Jump", false);
    frame();
    EXPECT_TRUE(hunt::Input::getButtonDown("Jump"));
    EXPECT_TRUE(hunt::Input::getButtonUp("Jump"));
    EXPECT_FALSE(hunt::Input::getButton("Jump"));
}

// Mouse axes are this frame's movement times 0.1 and fall back to 0 on the next frame; the wheel
// gives 0.1 a notch; a scripted axis holds until set to 0.
TEST_F(InputTest, MouseWheelAndScriptedAxes) {
    script().moveMouseTo({100, 100});
    frame();
    script().moveMouseTo({130, 80});  // 20 px up the screen (y counts down)
    script().moveMouseBy({10, 0});    // a locked pointer: moves, stays put
    script().scroll(-2);
    frame();
    EXPECT_FLOAT_EQ(getAxis("Mouse X"), 4.f);
    EXPECT_FLOAT_EQ(getAxis("Mouse Y"), 2.f);
    EXPECT_FLOAT_EQ(getAxis("Mouse ScrollWheel"), -0.2f);
    EXPECT_EQ(hunt::Input::mousePosition(), hunt::Vector2(130, 80));
    frame();
    EXPECT_EQ(getAxis("Mouse X"), 0.f);
    EXPECT_EQ(getAxis("Mouse ScrollWheel"), 0.f);

    ASSERT_TRUE(script().axis("Mouse X", 2.5f));
    ASSERT_TRUE(script().axis("Horizontal", -0.5f));
    script().key("d", true);
    frame();
    frame();
    EXPECT_FLOAT_EQ(getAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(getAxis("Horizontal"), -0.5f);  // as given, not smoothed, over the keys
    EXPECT_FLOAT_EQ(getAxisRaw("Horizontal"), -0.5f);
    script().axis("Horizontal", 0);
    frame();
    EXPECT_FLOAT_EQ(getAxisRaw("Horizontal"), 1.f);  // the key again
}

TEST_F(InputTest, UnknownNamesReadAsNothingAndWarnOnce) {
    EXPECT_FALSE(script().key("hyper", true));
    EXPECT_FALSE(script().button("Fire3", true));
    EXPECT_FALSE(script().axis("mouse x", 1));  // axis names are exact
    EXPECT_EQ(script().pending(), 0u);
    frame();
    hunt::Log::takeRecent();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(hunt::Input::getKey("hyper"));
        EXPECT_FALSE(hunt::Input::getButton("Fire3"));
        EXPECT_EQ(getAxis("Sideways"), 0.f);
    }
    EXPECT_EQ(hunt::Log::takeRecent().size(), 3u);
}

// Game code that runs without an input system (tests of other modules) reads silence.
TEST(InputWithoutSystem, ReadsAsReleased) {
    EXPECT_EQ(getAxis("Mouse X"), 0.f);
    EXPECT_FALSE(hunt::Input::getButton("Fire1"));
    EXPECT_EQ(hunt::Input::touchCount(), 0);
    EXPECT_TRUE(hunt::Input::cursorVisible());
    hunt::Engine engine;
    EXPECT_FALSE(hunt::Input::getKey("w"));
    hunt::Input::setCursorLocked(true);
    EXPECT_FALSE(hunt::Input::cursorLocked());
}
