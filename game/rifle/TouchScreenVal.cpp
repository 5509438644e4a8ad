/*
 * Turns touches and the mouse into presses, releases and directions for one screen rectangle.
 * place() works out AreaTouch, the rectangle the other methods test, so it has to run again when
 * the screen size changes. touchDirection() and dragDirection() both go through follow(), which
 * ties one finger to the area and keeps its remembered and current points. pressed() and
 * released() look at every touch and take no notice of that tie.
 */
#include "game/rifle/TouchScreenVal.h"

#include "engine/input/Input.h"

using namespace hunt;

namespace {
float along(int anchor, float screen, float size) {  // 0 start, 1 centre, 2 end
    if (anchor == 0) return 0;
    // The screen is halved in whole pixels: 1081 wide with an area 200 wide gives 540 - 100 = 440.
    if (anchor == 1) return static_cast<float>(static_cast<int>(screen) / 2) - size / 2;
    return screen - size;
}
int horizontal(TouchScreenPosition p) {
    switch (p) {
    case TouchScreenPosition::TopLeft:
    case TouchScreenPosition::MiddleLeft:
    case TouchScreenPosition::BottomLeft: return 0;
    case TouchScreenPosition::TopRight:
    case TouchScreenPosition::MiddleRight:
    case TouchScreenPosition::BottomRight: return 2;
    // Top, Middle and Bottom name no side, so they are centred across the screen.
    default: return 1;
    }
}
int vertical(TouchScreenPosition p) {
    switch (p) {
    case TouchScreenPosition::Top:
    case TouchScreenPosition::TopLeft:
    case TouchScreenPosition::TopRight: return 0;
    case TouchScreenPosition::Bottom:
    case TouchScreenPosition::BottomLeft:
    case TouchScreenPosition::BottomRight: return 2;
    default: return 1;
    }
}
// The areas count from the top-left, y down, as the input kit does: nothing to turn over.
Vector2 converted(const Touch& t) { return t.position; }
bool live(TouchPhase p) { return p != TouchPhase::Ended && p != TouchPhase::Canceled; }
// A mouse on the touch layout (a machine with a touch screen and a mouse, where the mouse is no
// finger of its own) presses an area as a finger does. Where the kit makes the mouse a finger,
// the same press is a touch too, and counts once.
bool mouseIn(const Rect& area) { return area.contains(Input::mousePosition()); }
}  // namespace

// ButtonArea's x and y are offsets from the anchored spot, not screen coordinates: BottomRight on
// 1920 x 1080, with a 200 x 100 area offset by (-20, -10), starts at (1700, 970).
void TouchScreenVal::place(Vector2 screen) {
    AreaTouch = Rect(along(horizontal(Position), screen.x, ButtonArea.width) + ButtonArea.x,
                     along(vertical(Position), screen.y, ButtonArea.height) + ButtonArea.y, ButtonArea.width,
                     ButtonArea.height);
    buttonPositionInitial = AreaTouch.center();
}

bool TouchScreenVal::pressed() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::getTouch(i);
        // Only a finger that has just landed or is resting counts here; one in another phase, such
        // as moving, is passed over.
        if ((t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) && AreaTouch.contains(converted(t)))
            return true;
    }
    return Input::getMouseButton(0) && mouseIn(AreaTouch);
}

bool TouchScreenVal::released() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::getTouch(i);
        // What counts is where the finger lifts, not where it landed.
        if ((t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) && AreaTouch.contains(converted(t)))
            return true;
    }
    return Input::getMouseButtonUp(0) && mouseIn(AreaTouch);
}

bool TouchScreenVal::follow() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::getTouch(i);
        const Vector2 p = converted(t);
        // A landing can claim the area only while finger_ is -1. Both points start at the landing
        // spot, so the first offset is measured from there.
        if (t.phase == TouchPhase::Began && finger_ < 0 && AreaTouch.contains(p)) {
            finger_ = t.fingerId;
            controllerPositionTemp = p;
            controllerPositionNext = p;
            IsPressed = true;
            return false;  // the landing frame has no direction yet
        }
        if (t.fingerId != finger_) continue;
        if (!live(t.phase)) break;
        controllerPositionNext = p;
        IsPressed = true;
        return true;
    }
    // Reached when the tied finger has lifted, is no longer among the touches, or was never there;
    // the area is then free for the next landing.
    finger_ = -1;
    IsPressed = false;
    return false;
}

void TouchScreenVal::smoothen(bool smooth) {
    // Moves the remembered point halfway to the finger, so a gap of 40 pixels shrinks to 20, then
    // 10, while the finger rests. Without smoothing the point stays where the finger landed.
    if (smooth) controllerPositionTemp = controllerPositionTemp + (controllerPositionNext - controllerPositionTemp) * 0.5f;
}

Vector2 TouchScreenVal::touchDirection(bool smooth) {
    if (!follow()) return {};
    Vector2 d = controllerPositionNext - controllerPositionTemp;
    smoothen(smooth);
    // Screen y grows downward, so it is flipped: an offset of (30, -40) becomes (30, 40) and
    // returns as (0.6, 0.8). The length check below avoids dividing by zero when the finger has
    // not moved.
    d.y = -d.y;
    const float m = d.magnitude();
    return m > 0 ? d / m : Vector2{};
}

Vector2 TouchScreenVal::dragDirection(bool smooth) {
    if (!follow()) return {};
    // Taken before smoothen() moves the remembered point; the other order would halve a smoothed
    // drag.
    const Vector2 d = controllerPositionNext - controllerPositionTemp;
    smoothen(smooth);
    return d;
}

void TouchScreenVal::describe(TypeBuilder<TouchScreenVal>& t) {
    using T = TouchScreenVal;
    t.field("Position", &T::Position)
        .field("ButtonArea", &T::ButtonArea)
        .field("AreaTouch", &T::AreaTouch)
        .field("controllerPositionTemp", &T::controllerPositionTemp)
        .field("controllerPositionNext", &T::controllerPositionNext)
        .field("ImgBG", &T::ImgBG)
        .field("ImgButton", &T::ImgButton)
        .field("IsPressed", &T::IsPressed)
        .field("buttonPosition", &T::buttonPosition)
        .field("buttonPositionInitial", &T::buttonPositionInitial);
}
