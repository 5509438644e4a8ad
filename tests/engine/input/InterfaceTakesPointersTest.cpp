#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "SdlTestRig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using namespace hunt;
using namespace sdltest;

namespace {

// The SDL rig with the interface over it, as the program sets them up, and one button on a
// 1280x720 canvas, 200 px right of and 100 px below the centre.
struct InterfaceRig : SdlRig {
    InterfaceRig() {
        ui = static_cast<UiSystem*>(engine.addSystem(std::make_unique<UiSystem>(input)));
        GameObject* canvas = engine.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        GameObject* play = engine.createObject("Play", canvas->transform());
        play->addComponent<RectTransform>()->anchoredPosition = {200, 100};
        play->addComponent<Image>();
        button = play->addComponent<Button>();
        button->addListener([this] { ++clicks; });
        ui->refreshLayout();
        centre = play->getComponent<RectTransform>()->screenRect().center();
    }
    // SDL's finger positions are fractions of the screen.
    SDL_Event fingerAt(Uint32 type, Vector2 p, SDL_FingerID id = 7) {
        return finger(type, id, p.x / 1280.f, p.y / 720.f);
    }

    UiSystem* ui = nullptr;
    Button* button = nullptr;
    Vector2 centre;
    int clicks = 0;
};

int x(Vector2 p) {
    return static_cast<int>(p.x);
}
int y(Vector2 p) {
    return static_cast<int>(p.y);
}

}  // namespace

// A click on the button is the interface's: the button clicks, "Fire1" and the left mouse button
// never go down for the game, and dragging from the button turns nothing. The same click beside
// the button is the game's. Both with the mouse as itself and as finger 0 (a machine without a
// touch screen, as here).
TEST(InterfaceTakesPointers, AMouseClickOnAButtonIsNotTheGamesFire) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    for (bool asTouch : {false, true}) {
        SCOPED_TRACE(asTouch ? "mouse as finger 0" : "mouse");
        InterfaceRig rig;
        rig.source->autoMouseAsTouch = false;
        rig.input->state().mouseAsTouch = asTouch;
        const InputState& s = rig.state();
        const Vector2 c = rig.centre;
        ASSERT_EQ(rig.ui->widgetAt(c), rig.button);

        rig.frame({motion(x(c), y(c), 0, 0), button(SDL_BUTTON_LEFT, true, x(c), y(c))});
        EXPECT_TRUE(rig.button->isPressed());
        EXPECT_TRUE(s.mouseTakenByInterface());
        EXPECT_FALSE(s.getButton("Fire1") || s.getButtonDown("Fire1"));
        EXPECT_FALSE(s.getMouseButton(0) || s.getMouseButtonDown(0) || s.anyKeyDown());
        EXPECT_EQ(s.touchCount(), 0);

        // Dragging off the button does not turn the view.
        rig.frame({motion(x(c) + 40, y(c) - 30, 40, -30)});
        EXPECT_EQ(s.getAxis("Mouse X"), 0.f);
        EXPECT_EQ(s.getAxis("Mouse Y"), 0.f);
        rig.frame({motion(x(c), y(c), -40, 30), button(SDL_BUTTON_LEFT, false, x(c), y(c))});
        EXPECT_EQ(rig.clicks, 1);
        EXPECT_FALSE(s.getButton("Fire1") || s.getButtonUp("Fire1") || s.getMouseButtonUp(0));
        EXPECT_FALSE(s.mouseTakenByInterface());

        // Press and release within one frame: a click (a finger's end shows a frame later), still
        // no fire.
        rig.frame({button(SDL_BUTTON_LEFT, true, x(c), y(c)),
                   button(SDL_BUTTON_LEFT, false, x(c), y(c))});
        EXPECT_FALSE(s.getButtonDown("Fire1") || s.getButtonUp("Fire1"));
        rig.frame();
        EXPECT_EQ(rig.clicks, 2);

        // Beside the button the press is the game's, and its drag turns the view.
        const Vector2 off{100, 100};
        rig.frame({motion(x(off), y(off), 0, 0), button(SDL_BUTTON_LEFT, true, x(off), y(off))});
        EXPECT_TRUE(s.getButtonDown("Fire1") && s.getMouseButtonDown(0));
        EXPECT_FALSE(rig.button->isPressed());
        rig.frame({motion(x(off) + 40, y(off) - 30, 40, -30)});
        EXPECT_FLOAT_EQ(s.getAxis("Mouse X"), 4.f);
        EXPECT_FLOAT_EQ(s.getAxis("Mouse Y"), 3.f);  // up the screen
        rig.frame({button(SDL_BUTTON_LEFT, false, x(off) + 40, y(off) - 30)});
        EXPECT_TRUE(s.getButtonUp("Fire1"));
        EXPECT_EQ(rig.clicks, 2);
    }
}

// A finger that lands on the button and moves is the interface's for as long as it is down: the
// game's touch list leaves it out and it moves no "Mouse X"/"Mouse Y" (the look a phone gets from
// the first finger). A second finger on the landscape is the game's as usual.
TEST(InterfaceTakesPointers, AFingerThatStartsOnAButtonDoesNotTurnTheView) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    InterfaceRig rig;
    const InputState& s = rig.state();
    const Vector2 c = rig.centre;

    rig.frame({rig.fingerAt(SDL_FINGERDOWN, c)});
    EXPECT_TRUE(rig.button->isPressed());
    ASSERT_EQ(s.touches().count(), 1);
    EXPECT_TRUE(s.touches().at(0).takenByInterface);
    EXPECT_EQ(s.touchCount(), 0);
    EXPECT_FALSE(s.getButton("Fire1"));

    for (Vector2 to : {c + Vector2(60, 0), c + Vector2(300, -200)}) {
        rig.frame({rig.fingerAt(SDL_FINGERMOTION, to)});
        ASSERT_EQ(s.touches().count(), 1);
        EXPECT_EQ(s.touches().at(0).phase, TouchPhase::Moved);
        EXPECT_EQ(s.touchCount(), 0);
        EXPECT_EQ(s.getAxis("Mouse X"), 0.f);
        EXPECT_EQ(s.getAxis("Mouse Y"), 0.f);
    }

    // A second finger on the landscape: the game's only touch, and its drag is the look.
    const Vector2 land{300, 500};
    rig.frame({rig.fingerAt(SDL_FINGERDOWN, land, 8)});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_FALSE(s.getTouch(0).takenByInterface);
    EXPECT_EQ(s.getTouch(0).phase, TouchPhase::Began);
    rig.frame({rig.fingerAt(SDL_FINGERMOTION, land + Vector2(64, 0), 8)});
    ASSERT_EQ(s.touchCount(), 1);
    EXPECT_NEAR(s.getTouch(0).deltaPosition.x, 64, 1e-3);
    EXPECT_NEAR(s.getAxis("Mouse X"), 6.4f, 1e-3);

    // Lifted off the button, the first finger does not click it; it is gone from the list next.
    rig.frame({rig.fingerAt(SDL_FINGERUP, c + Vector2(300, -200)),
               rig.fingerAt(SDL_FINGERUP, land + Vector2(64, 0), 8)});
    EXPECT_EQ(rig.clicks, 0);
    EXPECT_FALSE(rig.button->isPressed());
    rig.frame();
    EXPECT_EQ(s.touches().count(), 0);

    // Tapped on the button, it clicks.
    rig.frame({rig.fingerAt(SDL_FINGERDOWN, c)});
    rig.frame({rig.fingerAt(SDL_FINGERUP, c)});
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_EQ(s.touchCount(), 0);
}

// A widget that is not interactable takes no pointer: the press is the game's.
TEST(InterfaceTakesPointers, ADisabledButtonLeavesThePressToTheGame) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    InterfaceRig rig;
    rig.source->autoMouseAsTouch = false;
    rig.input->state().mouseAsTouch = false;
    rig.button->interactable = false;
    const Vector2 c = rig.centre;
    rig.frame({button(SDL_BUTTON_LEFT, true, x(c), y(c))});
    EXPECT_TRUE(rig.state().getButtonDown("Fire1"));
    rig.frame({button(SDL_BUTTON_LEFT, false, x(c), y(c))});
    EXPECT_EQ(rig.clicks, 0);
}

// Losing the focus in the middle of a press on the button cancels it: no click, and the game sees
// no release of a press it never had.
TEST(InterfaceTakesPointers, LosingTheFocusCancelsATakenPress) {
    SdlEvents sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    InterfaceRig rig;
    rig.source->autoMouseAsTouch = false;
    rig.input->state().mouseAsTouch = false;
    const Vector2 c = rig.centre;
    rig.frame({motion(x(c), y(c), 0, 0), button(SDL_BUTTON_LEFT, true, x(c), y(c))});
    ASSERT_TRUE(rig.button->isPressed());
    rig.frame({window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_FALSE(rig.button->isPressed());
    EXPECT_FALSE(rig.state().mouseTakenByInterface());
    EXPECT_FALSE(rig.state().getButtonUp("Fire1") || rig.state().getMouseButtonUp(0));
    rig.frame({window(SDL_WINDOWEVENT_FOCUS_GAINED), button(SDL_BUTTON_LEFT, false, x(c), y(c))});
    EXPECT_EQ(rig.clicks, 0);
    EXPECT_FALSE(rig.state().getButtonUp("Fire1"));
}
