#pragma once
#include "engine/core/FieldType.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

// Where a touch area sits on the screen.
enum class TouchScreenPosition { Top, Middle, Bottom, TopLeft, TopRight, MiddleLeft, MiddleRight, BottomLeft, BottomRight };

// One on-screen touch area, in screen pixels from the top-left: pressed, released, the direction
// from where the finger landed and the drag since the last frame.
struct TouchScreenVal {
    HUNT_RECORD(TouchScreenVal)
    TouchScreenPosition Position = TouchScreenPosition::Middle;
    hunt::Rect ButtonArea;
    hunt::Rect AreaTouch;
    hunt::Vector2 controllerPositionTemp;
    hunt::Vector2 controllerPositionNext;
    hunt::Ref<hunt::Image> ImgBG;
    hunt::Ref<hunt::Image> ImgButton;
    bool IsPressed = false;
    hunt::Vector2 buttonPosition;
    hunt::Vector2 buttonPositionInitial;

    // Places the area on a screen of that size (pixels).
    void place(hunt::Vector2 screen);
    bool pressed();
    bool released();
    // Unit direction from the landing point to the finger, y up; zero while untouched.
    hunt::Vector2 touchDirection(bool smooth);
    // The finger's movement from the remembered point, y down; zero while untouched.
    hunt::Vector2 dragDirection(bool smooth);

    static void describe(hunt::TypeBuilder<TouchScreenVal>& t);

private:
    // The finger that landed in the area drives it until it lifts, wherever it moves; a finger
    // that landed elsewhere (on a button) does not take it over.
    bool follow();
    void smoothen(bool smooth);
    int finger_ = -1;
};

HUNT_ENUM_NAMES(TouchScreenPosition, "Top", "Middle", "Bottom", "TopLeft", "TopRight", "MiddleLeft", "MiddleRight",
                "BottomLeft", "BottomRight");
