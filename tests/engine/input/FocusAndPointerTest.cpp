#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestFixture.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"

using hunt::PointerAction;
using hunt::TouchPhase;
using hunt::Vector2;

namespace {

// Writes every pointer event as "kind id x,y".
struct Recorder : hunt::PointerListener {
    std::vector<std::string> seen;
    void onPointerAction(const PointerAction& e) override {
        static const char* kinds[] = {"press", "move", "release", "cancel"};
        seen.push_back(std::string(kinds[static_cast<int>(e.kind)]) + " " +
                       std::to_string(e.pointerId) + " " + std::to_string(int(e.position.x)) + "," +
                       std::to_string(int(e.position.y)));
    }
};

}  // namespace

// Losing the focus lets go of everything at once: keys and buttons read released (with their
// release edge), axes drop to 0 without easing out, fingers are canceled, a script's held axis
// is dropped, and a locked pointer reads unlocked until the focus comes back.
TEST_F(InputTest, LosingFocusReleasesEverythingHeld) {
    Recorder rec;
    input->addPointerListener(&rec);
    hunt::Input::setCursorLocked(true);
    hunt::Input::setCursorVisible(false);
    script().key("w", true);
    script().key("d", true);
    script().key("mouse 0", true);
    script().button("Jump", true);
    script().axis("Mouse X", 3);
    script().touch(4, {50, 60}, TouchPhase::Began);
    frame();
    frame();
    ASSERT_TRUE(hunt::Input::getButton("Fire1"));
    ASSERT_GT(hunt::Input::getAxis("Vertical"), 0.5f);
    ASSERT_TRUE(hunt::Input::cursorLocked());

    script().focus(false);
    frame();
    EXPECT_FALSE(hunt::Input::anyKey());
    EXPECT_TRUE(hunt::Input::getKeyUp("w"));
    EXPECT_TRUE(hunt::Input::getMouseButtonUp(0));
    for (const char* b : {"Jump", "Fire1"}) {
        EXPECT_FALSE(hunt::Input::getButton(b)) << b;
        EXPECT_TRUE(hunt::Input::getButtonUp(b)) << b;
    }
    for (const char* a : {"Vertical", "Horizontal", "Mouse X"}) {
        EXPECT_EQ(hunt::Input::getAxis(a), 0.f) << a;
        EXPECT_EQ(hunt::Input::getAxisRaw(a), 0.f) << a;
    }
    ASSERT_EQ(hunt::Input::touchCount(), 1);
    EXPECT_EQ(hunt::Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(hunt::Input::cursorLocked());
    EXPECT_FALSE(hunt::Input::cursorVisible());
    EXPECT_FALSE(state().focused());
    // The presses the mouse and the finger were making are canceled, never released into a
    // click (the mouse has followed the finger by then).
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"press -1 0,0", "press 4 50,60",
                                                  "cancel -1 50,60", "cancel 4 50,60"}));

    frame();
    EXPECT_EQ(hunt::Input::touchCount(), 0);
    EXPECT_FALSE(hunt::Input::getKeyUp("w"));
    script().focus(true);
    frame();
    EXPECT_TRUE(hunt::Input::cursorLocked());
    EXPECT_FALSE(hunt::Input::getKey("w"));
    input->removePointerListener(&rec);
}

// What the interface sees: the left mouse button (press, drag, release), fingers, and bare
// scripted presses, in the order they happened, and nothing while no button is down.
TEST_F(InputTest, PointerActionsReachListenersInOrder) {
    Recorder rec;
    input->addPointerListener(&rec);
    script().moveMouseTo({10, 10});  // no button down: no pointer event
    script().key("mouse 0", true);
    script().moveMouseTo({12, 14});
    script().key("mouse 0", false);
    script().key("mouse 1", true);  // only the left button points
    script().touch(3, {100, 200}, TouchPhase::Began);
    script().touch(3, {100, 200}, TouchPhase::Stationary);
    script().tap({640, 360});
    frame();
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"press -1 10,10", "move -1 12,14",
                                                  "release -1 12,14", "press 3 100,200",
                                                  "press -2 640,360", "release -2 640,360"}));
    // A bare press leaves the game's input alone.
    EXPECT_FALSE(hunt::Input::getMouseButton(0));
    EXPECT_EQ(hunt::Input::touchCount(), 1);

    rec.seen.clear();
    script().touch(3, {110, 200}, TouchPhase::Moved);
    script().touch(3, {110, 200}, TouchPhase::Ended);
    frame();
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"move 3 110,200", "release 3 110,200"}));
    input->removePointerListener(&rec);
}

// On a machine without a touch screen the left button is finger 0, and the interface hears the
// finger only once.
TEST_F(InputTest, MouseAsTouch) {
    Recorder rec;
    input->addPointerListener(&rec);
    input->state().mouseAsTouch = true;
    script().moveMouseTo({30, 40});
    script().key("mouse 0", true);
    frame();
    ASSERT_EQ(hunt::Input::touchCount(), 1);
    EXPECT_EQ(hunt::Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(hunt::Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(hunt::Input::getButton("Fire1"));  // it is still the mouse button
    script().moveMouseTo({50, 40});
    frame();
    EXPECT_EQ(hunt::Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(hunt::Input::getTouch(0).deltaPosition, Vector2(20, 0));
    // The simulated finger does not move the mouse a second time.
    EXPECT_FLOAT_EQ(hunt::Input::getAxis("Mouse X"), 2.f);
    script().key("mouse 0", false);
    frame();
    EXPECT_EQ(hunt::Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(rec.seen,
              (std::vector<std::string>{"press 0 30,40", "move 0 50,40", "release 0 50,40"}));
    input->removePointerListener(&rec);
}

// A listener may take itself (or another) off the list while it is being told.
TEST_F(InputTest, ListenerRemovingItselfMidFrame) {
    struct Once : hunt::PointerListener {
        hunt::InputSystem* system = nullptr;
        PointerListener* other = nullptr;
        int calls = 0;
        void onPointerAction(const PointerAction&) override {
            ++calls;
            system->removePointerListener(this);
            system->removePointerListener(other);
        }
    };
    Recorder rec;
    Once once;
    once.system = input;
    once.other = &rec;
    input->addPointerListener(&once);
    input->addPointerListener(&rec);
    script().tap({1, 1});
    frame();
    EXPECT_EQ(once.calls, 1);
    EXPECT_TRUE(rec.seen.empty());
}

// Sources added by the program are read after the script, every frame.
TEST_F(InputTest, AddedSourcesFeedTheFrame) {
    struct Held : hunt::InputSource {
        bool sent = false;
        void poll(std::vector<hunt::InputEvent>& out) override {
            if (!sent) out.push_back(hunt::InputEvent::key(hunt::KeyNames::find("space"), true));
            sent = true;
        }
    };
    hunt::InputSource* src = input->addSource(std::make_unique<Held>());
    script().key("space", false);  // read first, so the source's press wins
    frame();
    EXPECT_TRUE(hunt::Input::getButtonDown("Jump"));
    input->removeSource(src);
    frame();
    EXPECT_TRUE(hunt::Input::getButton("Jump"));
}
