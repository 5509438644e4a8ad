#pragma once
#include "engine/math/Vector2.h"

namespace hunt {

// A press, movement or release of a pointer (a finger, the left mouse button, a scripted press)
// at a screen position in pixels from the top-left corner, y down. Canceled: the pointer went
// away without a real release (the window lost the focus); it must not count as a click.
// `taken`: a listener took the pointer when it went down (a press on an interface widget), so
// the game does not see it; every action of that pointer until it is lifted says so.
struct PointerAction {
    enum class Kind { Press, Move, Release, Cancel };
    Kind kind = Kind::Press;
    // A finger id, or one of the ids below.
    int pointerId = 0;
    Vector2 position;
    bool taken = false;

    static constexpr int kMouse = -1;
    static constexpr int kScripted = -2;
};

// What sits over the game and may take pointers from it: the interface. Input first goes to the
// listeners, what they leave goes to the game. At the moment a pointer goes down the kit asks
// every listener whether it takes a press at that position; after the frame's input is gathered
// each listener is told every pointer action of the frame, in the order they happened.
class PointerListener {
public:
    virtual ~PointerListener() = default;
    // True to take the pointer going down here away from the game. Asked while the frame's input
    // is being applied: answer from what is already on the screen, change nothing.
    virtual bool takesPointerAt(Vector2 /*position*/) { return false; }
    virtual void onPointerAction(const PointerAction& action) = 0;
};

}  // namespace hunt
