#pragma once
#include <string_view>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace hunt {

// Static access for game code, on the running engine's InputSystem (InputState has the rules).
// Without an engine or an input system everything reads as released and zero.
namespace Input {
float getAxis(std::string_view name);
float getAxisRaw(std::string_view name);
bool getButton(std::string_view name);
bool getButtonDown(std::string_view name);
bool getButtonUp(std::string_view name);
bool getKey(std::string_view name);
bool getKeyDown(std::string_view name);
bool getKeyUp(std::string_view name);
bool anyKey();
bool anyKeyDown();
bool getMouseButton(int button);
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
Vector2 mousePosition();
int touchCount();
// Whether the device has a touch screen, or the game was started for touch.
bool touchSupported();
Touch getTouch(int index);
bool cursorVisible();
void setCursorVisible(bool visible);
bool cursorLocked();
void setCursorLocked(bool locked);
}  // namespace Input

}  // namespace hunt
