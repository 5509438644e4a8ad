#pragma once
#include <optional>
#include <string_view>

namespace hunt {

// The kit's virtual buttons and axes, with the keys that drive them:
//   "Jump"  space                         "Horizontal"  a / d, left / right arrows
//   "Fire1" left ctrl, mouse 0            "Vertical"    s / w, down / up arrows
//   "Fire2" left alt, mouse 1             "Mouse X", "Mouse Y"  pointer movement
//                                         "Mouse ScrollWheel"   the wheel
enum class VirtualButton { Jump, Fire1, Fire2 };
enum class VirtualAxis { MouseX, MouseY, Horizontal, Vertical, ScrollWheel };

constexpr int kVirtualButtonCount = 3;
constexpr int kVirtualAxisCount = 5;

// Exact names, as game code spells them ("Fire1", "Mouse X").
std::optional<VirtualButton> findVirtualButton(std::string_view name);
std::optional<VirtualAxis> findVirtualAxis(std::string_view name);
std::string_view virtualButtonName(VirtualButton b);
std::string_view virtualAxisName(VirtualAxis a);

// Whether the key of that code drives the button (a key may drive several).
bool keyDrivesButton(int keyCode, VirtualButton b);
// -1 when the key pushes the axis negative, +1 positive, 0 when it does not drive it.
int keyDirectionOnAxis(int keyCode, VirtualAxis a);

}  // namespace hunt
