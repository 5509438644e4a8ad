#pragma once
#include "engine/math/Vector2.h"

namespace hunt {

// One pointer (mouse or finger) event in screen pixels, origin at the top-left, y down.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    Vector2 position;
    int pointerId = 0;  // fingers are told apart by id; the mouse is 0
};

// What feeds pointers into the interface: the touch-input kit, the desktop back end or a test.
class PointerSink {
public:
    virtual ~PointerSink() = default;
    virtual void pointerEvent(const PointerEvent& event) = 0;
};

}  // namespace hunt
