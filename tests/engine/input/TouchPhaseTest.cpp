/*
 * Feeds scripted touch events to the input system through the fixture and checks what the static
 * hunt::Input calls report after each frame. Events are queued first, and the next frame() turns
 * them into a touch list with phases and deltas. The table walks through lists over several
 * frames, each building on the one before; the other tests cover limits, phase names and the mouse
 * movement drawn from the first finger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestFixture.h"
#include "engine/input/Input.h"

using hunt::PointerAction;
using hunt::Touch;
using hunt::TouchPhase;
using hunt::Vector2;

namespace {

// One frame: the touch events queued before it, and every touch afterwards as
// "id:phase@x,y+dx,dy".
struct TouchFrame {
    // Finger id, position in pixels and phase, applied in this order. The expected strings name
    // the whole list in order, so an extra or misplaced touch fails as well.
    std::vector<std::tuple<int, Vector2, TouchPhase>> events;
    std::vector<std::string> expected;
};

struct TouchCase {
    const char* name;
    std::vector<TouchFrame> frames;
};

// Coordinates are cut to whole numbers, so the table uses whole pixels.
std::string describe(const Touch& t) {
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return std::to_string(t.fingerId) + ":" + std::string(hunt::touchPhaseName(t.phase)) + "@" +
           n(t.position.x) + "," + n(t.position.y) + "+" + n(t.deltaPosition.x) + "," +
           n(t.deltaPosition.y);
}

const TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                 E = TouchPhase::Ended, C = TouchPhase::Canceled;

// Several moves in one frame merge into one touch: from 10,20 over 15,20 to 18,24 gives a delta of
// 8,4. A frame shows one phase per finger, so a tap's end waits for the next frame and brings its
// own delta, 6 - 5 = 1.
const TouchCase kTouchCases[] = {
    {"a drag: began, stationary, moved with its delta, ended, gone",
     {{{{1, {10, 20}, B}}, {"1:began@10,20+0,0"}},
      {{}, {"1:stationary@10,20+0,0"}},
      {{{1, {15, 20}, M}, {1, {18, 24}, M}}, {"1:moved@18,24+8,4"}},
      {{}, {"1:stationary@18,24+0,0"}},
      {{{1, {18, 30}, E}}, {"1:ended@18,30+0,6"}},
      {{}, {}}}},
    {"a tap within one frame shows began, then ended on the next frame",
     {{{{2, {5, 5}, B}, {2, {6, 5}, E}}, {"2:began@5,5+0,0"}},
      {{}, {"2:ended@6,5+1,0"}},
      {{}, {}}}},
    {"moving on the frame it lands keeps began and no delta",
     {{{{1, {0, 0}, B}, {1, {9, 0}, M}}, {"1:began@9,0+0,0"}},
      {{{1, {9, 0}, S}}, {"1:stationary@9,0+0,0"}}}},
    {"a finger first heard moving begins; an end of an unknown finger is ignored",
     {{{{4, {1, 1}, M}, {5, {2, 2}, E}}, {"4:began@1,1+0,0"}}}},
    {"fingers keep their landing order; one leaving leaves the others in place",
     {{{{7, {1, 0}, B}, {3, {2, 0}, B}}, {"7:began@1,0+0,0", "3:began@2,0+0,0"}},
      {{{7, {1, 0}, C}}, {"7:canceled@1,0+0,0", "3:stationary@2,0+0,0"}},
      {{{9, {3, 0}, B}}, {"3:stationary@2,0+0,0", "9:began@3,0+0,0"}}}},
    {"a finger that left lands again on the same frame as a new touch",
     {{{{1, {0, 0}, B}}, {"1:began@0,0+0,0"}},
      {{{1, {0, 0}, E}, {1, {4, 4}, B}}, {"1:began@4,4+0,0"}}}},
};

}  // namespace

TEST_F(InputTest, TouchPhasesOverFrames) {
    for (const TouchCase& c : kTouchCases) {
        SCOPED_TRACE(c.name);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (auto [id, at, phase] : c.frames[f].events) script().touch(id, at, phase);
            frame();
            std::vector<std::string> seen;
            for (int i = 0; i < hunt::Input::touchCount(); ++i)
                seen.push_back(describe(hunt::Input::getTouch(i)));
            // Compares the full list, order included; the frame's index says which step of the
            // case went wrong.
            EXPECT_EQ(seen, c.frames[f].expected) << "frame " << f;
        }
        // Lift every finger before the next case.
        for (int i = 0; i < hunt::Input::touchCount(); ++i)
            script().touch(hunt::Input::getTouch(i).fingerId, {}, E);
        // A lifted finger shows as ended for one frame before it goes. The cases share one input
        // system, so leftovers would turn up in the next case's strings.
        frame();
        frame();
        frame();
        ASSERT_EQ(hunt::Input::touchCount(), 0);
    }
}

// Twenty fingers land in one frame: those past kMaxTouches are left out, and reading index 16 or
// -1 gives a zeroed touch instead of failing.
TEST_F(InputTest, TouchLimitsAndOutOfRangeReads) {
    for (int id = 0; id < 20; ++id) script().touch(id, {float(id), 0}, B);
    frame();
    EXPECT_EQ(hunt::Input::touchCount(), hunt::TouchList::kMaxTouches);
    Touch none = hunt::Input::getTouch(16);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(none.position, Vector2::zero());
    EXPECT_EQ(hunt::Input::getTouch(-1).position, Vector2::zero());
}

TEST(TouchPhaseNames, ParseInAnyCase) {
    EXPECT_EQ(hunt::parseTouchPhase("Began"), TouchPhase::Began);
    EXPECT_EQ(hunt::parseTouchPhase("moved"), TouchPhase::Moved);
    EXPECT_EQ(hunt::parseTouchPhase("STATIONARY"), TouchPhase::Stationary);
    EXPECT_EQ(hunt::parseTouchPhase("ended"), TouchPhase::Ended);
    EXPECT_EQ(hunt::parseTouchPhase("cancelled"), TouchPhase::Canceled);
    EXPECT_EQ(hunt::parseTouchPhase("canceled"), TouchPhase::Canceled);
    // An unknown or empty name gives a result that tests false, not some default phase.
    EXPECT_FALSE(hunt::parseTouchPhase("lifted"));
    EXPECT_FALSE(hunt::parseTouchPhase(""));
}

// A drag of the first finger is reported as mouse movement too ("Mouse X" follows a swipe, as on
// a phone), without pressing a mouse button; a second finger does not move the mouse.
TEST_F(InputTest, FirstFingerMovesTheMouse) {
    script().touch(1, {100, 100}, B);
    script().touch(2, {500, 500}, B);
    frame();
    script().touch(1, {120, 90}, M);
    script().touch(2, {900, 900}, M);
    frame();
    // At 0.1 per pixel, 20 px right gives 2. The second finger's 400 px would have added 40.
    EXPECT_FLOAT_EQ(hunt::Input::getAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(hunt::Input::getAxis("Mouse Y"), 1.f);  // 10 px up the screen
    EXPECT_EQ(hunt::Input::mousePosition(), Vector2(120, 90));
    EXPECT_FALSE(hunt::Input::getMouseButton(0));
    EXPECT_FALSE(hunt::Input::getButton("Fire1"));

    input->state().mouseFollowsTouch = false;
    script().touch(1, {200, 90}, M);
    frame();
    // The finger moved 80 px, which would read 8 with the flag on.
    EXPECT_EQ(hunt::Input::getAxis("Mouse X"), 0.f);
}
