/*
 * Passes the game's input calls on to the current InputSystem's state. The system is looked up
 * again on every call, so nothing is cached here and a replaced or removed system takes effect at
 * once. Readers fall back to a default without a system, and setters do nothing.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace hunt::Input {

namespace {
const InputState* state() {
    InputSystem* s = InputSystem::current();
    return s ? &s->state() : nullptr;
}
InputState* mutableState() {
    InputSystem* s = InputSystem::current();
    return s ? &s->state() : nullptr;
}
}  // namespace

float getAxis(std::string_view name) {
    return state() ? state()->getAxis(name) : 0;
}
float getAxisRaw(std::string_view name) {
    return state() ? state()->getAxisRaw(name) : 0;
}
bool getButton(std::string_view name) {
    return state() && state()->getButton(name);
}
bool getButtonDown(std::string_view name) {
    return state() && state()->getButtonDown(name);
}
bool getButtonUp(std::string_view name) {
    return state() && state()->getButtonUp(name);
}
bool getKey(std::string_view name) {
    return state() && state()->getKey(name);
}
bool getKeyDown(std::string_view name) {
    return state() && state()->getKeyDown(name);
}
bool getKeyUp(std::string_view name) {
    return state() && state()->getKeyUp(name);
}
bool anyKey() {
    return state() && state()->anyKey();
}
bool anyKeyDown() {
    return state() && state()->anyKeyDown();
}
bool getMouseButton(int b) {
    return state() && state()->getMouseButton(b);
}
bool getMouseButtonDown(int b) {
    return state() && state()->getMouseButtonDown(b);
}
bool getMouseButtonUp(int b) {
    return state() && state()->getMouseButtonUp(b);
}
Vector2 mousePosition() {
    return state() ? state()->mousePosition() : Vector2{};
}
int touchCount() {
    return state() ? state()->touchCount() : 0;
}
// Returns a copy, so the caller's touch stays as it was when the state moves on.
Touch getTouch(int index) {
    return state() ? state()->getTouch(index) : Touch{};
}
// The one reader here that answers true without an input system: the cursor counts as visible
// until something hides it.
bool cursorVisible() {
    return !state() || state()->cursorVisible();
}
// Without a system the request is dropped, not kept for a later one.
void setCursorVisible(bool visible) {
    if (InputState* s = mutableState()) s->setCursorVisible(visible);
}
bool touchSupported() { return state() && state()->touchScreen; }

// Can be false right after setCursorLocked(true), because the lock reads as off while the window
// lacks the focus.
bool cursorLocked() {
    return state() && state()->cursorLocked();
}
void setCursorLocked(bool locked) {
    if (InputState* s = mutableState()) s->setCursorLocked(locked);
}

}  // namespace hunt::Input
