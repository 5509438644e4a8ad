#pragma once
#include "engine/math/Vector2.h"

namespace hunt {

// A press, movement or release of a pointer (a finger, the left mouse button, a scripted press)
// at a screen position in pixels from the bottom-left corner. Canceled: the pointer went away
// without a real release (the window lost the focus); it must not count as a click.
struct PointerAction {
    enum class Kind { Press, Move, Release, Cancel };
    Kind kind = Kind::Press;
    // A finger id, or one of the ids below.
    int pointerId = 0;
    Vector2 position;

    static constexpr int kMouse = -1;
    static constexpr int kScripted = -2;
};

// Receives pointer actions in the input phase, in the order they happened. The program connects
// this to the interface's event routing, so neither module needs the other; the interface counts
// y from the top, so the connection turns y into (screen height - y).
class PointerListener {
public:
    virtual ~PointerListener() = default;
    virtual void onPointerAction(const PointerAction& action) = 0;
};

}  // namespace hunt
