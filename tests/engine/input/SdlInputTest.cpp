/*
 * Pushes hand-made SDL events onto SDL's queue, runs engine frames of 0.1 s over them and checks
 * what the InputState then reports for keys, mouse, fingers and window events. The tests go
 * through SdlRig, which has no window and starts with a 1280x720 screen, except the last, which
 * builds its own engine around a hidden window. SdlEvents is declared ahead of the rig, so SDL's
 * event subsystem is up before the first push and, as locals end in reverse order, shuts down
 * after the rig. A reference to the state stays live, so one taken early shows the later frames
 * too.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SdlTestRig.h"

using namespace hunt;
using namespace sdltest;

TEST(SdlInput, KeysAndMouseMapOntoTheKitsKeysButtonsAndAxes) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    // One row of the table. All its events are read in a single frame, and check sees the state
    // right after that frame, so "down" and "up" edges are still visible to it.
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        std::function<void(const InputState&)> check;
    };
    const Case cases[] = {
        {"w forward, smoothed toward 1",
         {key(SDL_SCANCODE_W, true)},
         [](const InputState& s) {
             // The raw axis jumps to 1 on the frame of the press, while the smoothed one is still
             // on its way there after 0.1 s, hence the open range between 0 and 1.
             EXPECT_EQ(s.getAxisRaw("Vertical"), 1);
             EXPECT_GT(s.getAxis("Vertical"), 0);
             EXPECT_LT(s.getAxis("Vertical"), 1);
             EXPECT_TRUE(s.getKey("w") && s.getKeyDown("w"));
         }},
        {"s back",
         {key(SDL_SCANCODE_S, true)},
         [](const InputState& s) { EXPECT_EQ(s.getAxisRaw("Vertical"), -1); }},
        {"a left",
         {key(SDL_SCANCODE_A, true)},
         [](const InputState& s) { EXPECT_EQ(s.getAxisRaw("Horizontal"), -1); }},
        {"d right",
         {key(SDL_SCANCODE_D, true)},
         [](const InputState& s) { EXPECT_EQ(s.getAxisRaw("Horizontal"), 1); }},
        {"arrows",
         {key(SDL_SCANCODE_UP, true), key(SDL_SCANCODE_LEFT, true)},
         [](const InputState& s) {
             // The arrows drive the same two axes as W, A, S and D, and two keys held together
             // each move their own axis.
             EXPECT_EQ(s.getAxisRaw("Vertical"), 1);
             EXPECT_EQ(s.getAxisRaw("Horizontal"), -1);
             EXPECT_TRUE(s.getKey("up") && s.getKey("left"));
         }},
        {"down and right arrows",
         {key(SDL_SCANCODE_DOWN, true), key(SDL_SCANCODE_RIGHT, true)},
         [](const InputState& s) {
             EXPECT_EQ(s.getAxisRaw("Vertical"), -1);
             EXPECT_EQ(s.getAxisRaw("Horizontal"), 1);
         }},
        {"w and s cancel",
         {key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_S, true)},
         [](const InputState& s) { EXPECT_EQ(s.getAxisRaw("Vertical"), 0); }},
        {"space jumps",
         {key(SDL_SCANCODE_SPACE, true)},
         [](const InputState& s) { EXPECT_TRUE(s.getButton("Jump") && s.getButtonDown("Jump")); }},
        {"left ctrl fires",
         {key(SDL_SCANCODE_LCTRL, true)},
         [](const InputState& s) {
             EXPECT_TRUE(s.getButtonDown("Fire1"));
             EXPECT_FALSE(s.getButton("Fire2"));
         }},
        {"left alt is fire 2",
         {key(SDL_SCANCODE_LALT, true)},
         [](const InputState& s) {
             EXPECT_TRUE(s.getButtonDown("Fire2"));
             EXPECT_FALSE(s.getButton("Fire1"));
         }},
        {"left button fires",
         {button(SDL_BUTTON_LEFT, true)},
         [](const InputState& s) {
             // One press shows up twice, under the named button and under mouse button 0.
             EXPECT_TRUE(s.getButtonDown("Fire1"));
             EXPECT_TRUE(s.getMouseButtonDown(0));
         }},
        {"right button is fire 2",
         {button(SDL_BUTTON_RIGHT, true)},
         [](const InputState& s) {
             // The numbering differs from SDL's, where the middle button is 2 and the right one 3:
             // here the right button is 1 and the middle one is "mouse 2".
             EXPECT_TRUE(s.getButton("Fire2"));
             EXPECT_TRUE(s.getMouseButton(1));
             EXPECT_FALSE(s.getButton("Fire1"));
         }},
        {"middle button is only a key",
         {button(SDL_BUTTON_MIDDLE, true)},
         [](const InputState& s) {
             EXPECT_TRUE(s.getKey("mouse 2"));
             EXPECT_FALSE(s.getButton("Fire1") || s.getButton("Fire2"));
         }},
        {"press and release in one frame",
         {button(SDL_BUTTON_LEFT, true), button(SDL_BUTTON_LEFT, false)},
         [](const InputState& s) {
             // A click shorter than a frame must not get lost: both edges are reported on the same
             // frame, although the button is no longer held when the state is read.
             EXPECT_TRUE(s.getButtonDown("Fire1") && s.getButtonUp("Fire1"));
             EXPECT_FALSE(s.getButton("Fire1"));
         }},
        {"motion: up is positive, positions as SDL counts them (y down)",
         {motion(100, 20, 10, 5), motion(103, 20, 3, -15)},
         [](const InputState& s) {
             // The relative motions of a frame add up, at 0.1 per pixel: 10 + 3 = 13 px gives 1.3.
             // Vertically 5 - 15 = -10 px, which is up the screen, so the sign turns and the axis
             // reads 1.0.
             EXPECT_FLOAT_EQ(s.getAxis("Mouse X"), 1.3f);
             EXPECT_FLOAT_EQ(s.getAxis("Mouse Y"), 1.0f);
             // The position is not summed but taken from the last motion event.
             EXPECT_EQ(s.mousePosition(), Vector2(103, 20));
         }},
        {"wheel away",
         {wheel(2)},
         [](const InputState& s) { EXPECT_FLOAT_EQ(s.getAxis("Mouse ScrollWheel"), 0.2f); }},
        {"flipped wheel",
         {wheel(1, true)},
         [](const InputState& s) { EXPECT_FLOAT_EQ(s.getAxis("Mouse ScrollWheel"), -0.1f); }},
        {"keys by name",
         {key(SDL_SCANCODE_F5, true), key(SDL_SCANCODE_KP_1, true), key(SDL_SCANCODE_RETURN, true),
          key(SDL_SCANCODE_0, true), key(SDL_SCANCODE_1, true), key(SDL_SCANCODE_ESCAPE, true),
          key(SDL_SCANCODE_LSHIFT, true), key(SDL_SCANCODE_SLASH, true)},
         [](const InputState& s) {
             // Keypad keys have their own bracketed names, so "[1]" and "1" are different keys,
             // both pressed here.
             for (const char* k : {"f5", "[1]", "return", "0", "1", "escape", "left shift", "/"})
                 EXPECT_TRUE(s.getKeyDown(k)) << k;
             // Neighbours of the pressed keys stay up, and the return key does not answer to
             // "enter".
             EXPECT_FALSE(s.getKey("2") || s.getKey("[0]") || s.getKey("enter"));
         }},
        {"a repeat after the release holds nothing",
         {key(SDL_SCANCODE_E, true), key(SDL_SCANCODE_E, false), key(SDL_SCANCODE_E, true, true)},
         [](const InputState& s) { EXPECT_FALSE(s.getKey("e")); }},
        {"mouse events made from touches are dropped",
         {motion(50, 50, 30, 30, SDL_TOUCH_MOUSEID),
          button(SDL_BUTTON_LEFT, true, 50, 50, SDL_TOUCH_MOUSEID)},
         [](const InputState& s) {
             // SDL can send a mouse event for a finger as well, marked SDL_TOUCH_MOUSEID. If those
             // counted, one finger would act both as a touch and as the mouse.
             EXPECT_FALSE(s.getButton("Fire1") || s.getMouseButton(0));
             EXPECT_EQ(s.getAxis("Mouse X"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row, so that a held key or a half-smoothed axis cannot leak into the
        // next one.
        SdlRig rig;
        rig.frame(c.events);
        c.check(rig.state());
    }
}

TEST(SdlInput, FingersBecomeTouchesWithPhasesAndSmallIds) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok());
    SdlRig rig;
    // The third finger comes from SDL_MOUSE_TOUCHID, SDL's device for touches made from the mouse,
    // and is dropped, which leaves two touches.
    rig.frame({finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f),
               finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    const InputState& s = rig.state();
    ASSERT_EQ(s.touchCount(), 2);
    // SDL's ids 77 and 99 become 0 and 1 in landing order. The position is the fraction times the
    // screen: 0.25 * 1280 = 320 and 0.25 * 720 = 180.
    EXPECT_EQ(s.getTouch(0).fingerId, 0);
    EXPECT_EQ(s.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(s.getTouch(0).position, Vector2(320, 180));
    EXPECT_EQ(s.getTouch(1).fingerId, 1);

    rig.frame({finger(SDL_FINGERMOTION, 77, 0.3f, 0.25f), finger(SDL_FINGERUP, 99, 0.5f, 0.5f)});
    // The lifted finger is still listed on this frame, so that its Ended phase can be seen. The
    // other one moved by 0.05 * 1280 = 64 px.
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(s.getTouch(0).deltaPosition.x, 64, 1e-3);
    EXPECT_EQ(s.getTouch(1).phase, TouchPhase::Ended);

    // The freed id goes to the next finger down.
    rig.frame({finger(SDL_FINGERDOWN, 12, 0.9f, 0.9f)});
    ASSERT_EQ(s.touchCount(), 2);
    EXPECT_EQ(s.getTouch(1).fingerId, 1);
    EXPECT_EQ(s.getTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(s.getTouch(0).phase, TouchPhase::Stationary);
}

TEST(SdlInput, WithoutATouchDeviceTheLeftButtonIsFingerZero) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok());
    // The source turns the mouse into a finger by itself only where SDL knows no touch device, so
    // the test cannot hold on a machine that has one.
    ASSERT_EQ(SDL_GetNumTouchDevices(), 0);
    SdlRig rig;
    rig.frame({button(SDL_BUTTON_LEFT, true, 100, 100)});
    EXPECT_TRUE(rig.state().mouseAsTouch);
    ASSERT_EQ(rig.state().touchCount(), 1);
    EXPECT_EQ(rig.state().getTouch(0).position, Vector2(100, 100));
    // Standing in for a finger does not stop the press from firing.
    EXPECT_TRUE(rig.state().getButton("Fire1"));

    rig.frame({button(SDL_BUTTON_LEFT, false, 100, 100)});
    // The release needs one more frame, because an ended touch leaves the list only on the frame
    // after it is shown.
    rig.frame();
    EXPECT_EQ(rig.state().touchCount(), 0);

    // The program may choose for itself.
    rig.source->autoMouseAsTouch = false;
    // Both settings are needed: with the automatic choice off, the frame leaves mouseAsTouch as
    // set here, and the press makes no touch.
    rig.input->state().mouseAsTouch = false;
    rig.frame({button(SDL_BUTTON_LEFT, true, 100, 100)});
    EXPECT_FALSE(rig.state().mouseAsTouch);
    EXPECT_EQ(rig.state().touchCount(), 0);
}

TEST(SdlInput, LosingTheFocusReleasesEverythingAndUnlocksThePointer) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok());
    SdlRig rig;
    rig.input->state().setCursorLocked(true);
    rig.frame({key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_SPACE, true),
               finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    ASSERT_TRUE(rig.state().getKey("w") && rig.state().getButton("Jump"));

    // No key or finger release is pushed here. The source has to let go by itself, since the
    // releases may go to another window.
    rig.frame({window(SDL_WINDOWEVENT_FOCUS_LOST)});
    const InputState& s = rig.state();
    EXPECT_FALSE(rig.source->focused());
    EXPECT_FALSE(s.getKey("w") || s.getButton("Jump"));
    // The forced release is a real edge for the game, so code waiting for the button to come up is
    // not left hanging.
    EXPECT_TRUE(s.getButtonUp("Jump"));
    EXPECT_EQ(s.getAxisRaw("Vertical"), 0);
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_EQ(s.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(s.cursorLocked());

    // Back in focus: the lock wish holds again, and a finger that was down before is not news.
    rig.frame({window(SDL_WINDOWEVENT_FOCUS_GAINED), finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    EXPECT_TRUE(rig.source->focused());
    // Nobody called setCursorLocked again: cursorLocked() hides the wish while the focus is away
    // but does not forget it.
    EXPECT_TRUE(s.cursorLocked());
    EXPECT_EQ(s.touchCount(), 0);
}

TEST(SdlInput, WindowEventsAreKeptForTheProgram) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok());
    SdlRig rig;
    std::vector<std::pair<int, int>> sizes;
    std::vector<bool> minimized;
    rig.source->onResize = [&](int w, int h) { sizes.push_back({w, h}); };
    rig.source->onMinimized = [&](bool m) { minimized.push_back(m); };

    // The two numbers of a size change are the new width and height. Minimizing in the same frame
    // is neither a resize nor a request to quit.
    rig.frame({window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), window(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(rig.source->windowSize(), std::make_pair(800, 600));
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}}));
    EXPECT_TRUE(rig.source->minimized());
    EXPECT_FALSE(rig.source->quitRequested());

    // Fingers follow the new size.
    rig.frame({window(SDL_WINDOWEVENT_RESTORED), finger(SDL_FINGERDOWN, 4, 0.5f, 1.f)});
    EXPECT_FALSE(rig.source->minimized());
    EXPECT_EQ(minimized, (std::vector<bool>{true, false}));
    ASSERT_EQ(rig.state().touchCount(), 1);
    // With the window now 800x600, the fractions 0.5 and 1 give 400 and 600. The old 1280x720
    // would have given 640 and 720.
    EXPECT_EQ(rig.state().getTouch(0).position, Vector2(400, 600));

    for (SDL_Event quit : {window(SDL_WINDOWEVENT_CLOSE), [] {
                               SDL_Event e{};
                               e.type = SDL_QUIT;
                               return e;
                           }()}) {
        // The request stays set until cleared, so without this the second event would pass on the
        // strength of the first.
        rig.source->clearQuitRequest();
        rig.frame({quit});
        EXPECT_TRUE(rig.source->quitRequested());
    }
    EXPECT_EQ(rig.source->status().resizes, 1u);
}

// With a window (SDL's dummy video driver): the size comes from it and the cursor follows the
// kit's wishes.
TEST(SdlInput, AWindowGivesTheSizeAndTakesThePointerWishes) {
    // The hint has to come before the video subsystem starts, as SDL picks its driver then. Where
    // even that start fails, the test is skipped.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(w) << SDL_GetError();
    {
        // This inner block ends the engine, and with it the source that was given the window,
        // before the window is destroyed.
        Log::setQuiet(true);
        Engine engine;
        auto* input = static_cast<InputSystem*>(engine.addSystem(std::make_unique<InputSystem>()));
        auto* source = static_cast<SdlInputSource*>(
            input->addSource(std::make_unique<SdlInputSource>(w, &input->state())));
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
        // No size was set by hand and no frame has run yet, so this can only come from the window.
        EXPECT_EQ(source->windowSize(), std::make_pair(640, 480));

        input->state().setCursorVisible(false);
        engine.frame(0.1f);
        // SDL_QUERY reads the cursor's state without changing it. The check follows a frame, in
        // which the wish is handed to SDL.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
        input->state().setCursorVisible(true);
        engine.frame(0.1f);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        // The last row of a window 480 high. It comes back as 479 and not 0, so y is not flipped
        // to count from the bottom.
        e.motion.y = 479;
        SDL_PushEvent(&e);
        engine.frame(0.1f);
        EXPECT_EQ(input->state().mousePosition(), Vector2(0, 479));
        Log::setQuiet(false);
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
