#pragma once
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace hunt {

// An input source driven by calls: tests, the automation console and the autopilot. What is
// queued takes effect in the next input phase, in the order it was queued. The name-taking calls
// return false, and queue nothing, for a name the kit does not know.
class ScriptedInput : public InputSource {
public:
    bool key(std::string_view name, bool down);
    bool button(std::string_view name, bool down);
    // Holds the axis at `value` (no smoothing) until set again; 0 hands it back to the devices.
    bool axis(std::string_view name, float value);

    void moveMouseTo(Vector2 position);
    // Relative movement, as a locked pointer reports it: the position stays put.
    void moveMouseBy(Vector2 delta);
    void scroll(float notches);
    void touch(int fingerId, Vector2 position, TouchPhase phase);
    // A bare pointer press and release for the interface, with no effect on keys or touches.
    void pointerPress(Vector2 position);
    void pointerRelease(Vector2 position);
    void tap(Vector2 position);
    void focus(bool focused);
    void push(const InputEvent& event) { queue_.push_back(event); }

    size_t pending() const { return queue_.size(); }
    void poll(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> queue_;
    Vector2 mouse_;
};

}  // namespace hunt
