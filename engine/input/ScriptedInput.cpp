/*
 * Turns calls into input events and holds them in a queue until poll() hands them over in one
 * batch. Names are resolved when the call is made, so a bad name fails at once and not in the next
 * frame.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/KeyNames.h"

namespace hunt {

bool ScriptedInput::key(std::string_view name, bool down) {
    int code = KeyNames::find(name);
    if (code < 0) return false;
    queue_.push_back(InputEvent::key(code, down));
    return true;
}

bool ScriptedInput::button(std::string_view name, bool down) {
    auto b = findVirtualButton(name);
    if (!b) return false;
    queue_.push_back(InputEvent::button(*b, down));
    return true;
}

bool ScriptedInput::axis(std::string_view name, float value) {
    auto a = findVirtualAxis(name);
    if (!a) return false;
    queue_.push_back(InputEvent::axis(*a, value));
    return true;
}

void ScriptedInput::moveMouseTo(Vector2 position) {
    // The delta runs from the last scripted position, so mouse_ is updated only after the event is
    // built: from (100, 50) to (130, 40) gives (30, -10).
    queue_.push_back(InputEvent::mouseMotion(position, position - mouse_));
    mouse_ = position;
}

void ScriptedInput::moveMouseBy(Vector2 delta) {
    queue_.push_back(InputEvent::mouseMotion(mouse_, delta));
}

void ScriptedInput::scroll(float notches) {
    queue_.push_back(InputEvent::wheel(notches));
}

void ScriptedInput::touch(int fingerId, Vector2 position, TouchPhase phase) {
    queue_.push_back(InputEvent::touch(fingerId, position, phase));
}

void ScriptedInput::pointerPress(Vector2 position) {
    queue_.push_back(InputEvent::pointer(position, true));
}

void ScriptedInput::pointerRelease(Vector2 position) {
    queue_.push_back(InputEvent::pointer(position, false));
}

// Both events leave in the same poll(), so the whole tap falls within one frame.
void ScriptedInput::tap(Vector2 position) {
    pointerPress(position);
    pointerRelease(position);
}

void ScriptedInput::focus(bool focused) {
    queue_.push_back(InputEvent::focus(focused));
}

void ScriptedInput::poll(std::vector<InputEvent>& out) {
    // Appends, because the caller gathers several sources in one vector, then empties the queue so
    // that nothing is delivered twice.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace hunt
