#pragma once
#include <optional>
#include <string_view>

#include "engine/core/FieldType.h"
#include "engine/math/Vector2.h"

namespace hunt {

// Began on the frame a finger lands; Moved or Stationary while it stays; Ended or Canceled on the
// frame it leaves, after which it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// "began", "moved", "stationary", "ended", "canceled" (or "cancelled"), in any case.
std::optional<TouchPhase> parseTouchPhase(std::string_view name);
std::string_view touchPhaseName(TouchPhase phase);

// One finger on the screen. Positions are in screen pixels from the top-left corner, y down.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // It landed on an interface widget, which has it until it is lifted: game code never sees it
    // (Input::touchCount and Input::getTouch leave it out).
    bool takenByInterface = false;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::TouchPhase, "Began", "Moved", "Stationary", "Ended", "Canceled");
