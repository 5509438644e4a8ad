#pragma once
#include <vector>

#include "engine/input/PointerListener.h"
#include "engine/input/Touch.h"

namespace hunt {

// The fingers on the screen and their phases from frame to frame. A touch that begins and ends
// within one frame shows Began on that frame and Ended on the next, so no tap goes unseen.
class TouchList {
public:
    static constexpr int kMaxTouches = 16;

    TouchList();

    // Start of a frame: touches that ended are dropped, the rest become Stationary with no
    // movement, and ends held back from the previous frame take effect.
    void beginFrame(std::vector<PointerAction>& pointerOut);
    // A finger reported at a position in a phase. A finger not yet down begins, whatever phase is
    // reported; Stationary at a new position counts as Moved. `simulated`: a touch made from the
    // mouse, which must not move the mouse in turn. `taken`: for a touch that begins here, the
    // interface takes it (see willBegin).
    void apply(int fingerId, Vector2 position, TouchPhase phase, bool simulated,
               std::vector<PointerAction>& pointerOut, bool taken = false);
    // Whether apply() with this finger and phase would begin a new touch.
    bool willBegin(int fingerId, TouchPhase phase) const;
    // Every finger is canceled on this frame (the window lost the focus).
    void cancelAll(std::vector<PointerAction>& pointerOut);

    int count() const { return static_cast<int>(entries_.size()); }
    const Touch& at(int i) const { return entries_[static_cast<size_t>(i)].touch; }
    bool simulatedAt(int i) const { return entries_[static_cast<size_t>(i)].simulated; }
    const Touch* find(int fingerId) const;

private:
    struct Entry {
        Touch touch;
        bool simulated = false;
        bool endPending = false;
        TouchPhase endPhase = TouchPhase::Ended;
        Vector2 endPosition;
    };
    Entry* findEntry(int fingerId);
    static void finish(Entry& e, Vector2 position, TouchPhase phase,
                       std::vector<PointerAction>& pointerOut);

    std::vector<Entry> entries_;
};

}  // namespace hunt
