/*
 * Maps virtual button and axis names to enum values and back, and tells which keys drive which
 * control. Name lookups search tables indexed by enum value. Key lookups compare the given code
 * with the codes KeyNames finds for a fixed set of key names.
 */
#include "engine/input/VirtualControls.h"

#include <array>
#include <initializer_list>

#include "engine/input/KeyNames.h"

namespace hunt {

namespace {

// The order must follow VirtualButton, because the index is cast to and from it.
constexpr std::array<std::string_view, kVirtualButtonCount> kButtonNames = {"Jump", "Fire1",
                                                                            "Fire2"};
// Likewise tied to the order of VirtualAxis.
constexpr std::array<std::string_view, kVirtualAxisCount> kAxisNames = {
    "Mouse X", "Mouse Y", "Horizontal", "Vertical", "Mouse ScrollWheel"};

bool keyIsOneOf(int keyCode, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (KeyNames::find(n) == keyCode) return true;
    return false;
}

}  // namespace

std::optional<VirtualButton> findVirtualButton(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) return static_cast<VirtualButton>(i);
    return std::nullopt;
}

std::optional<VirtualAxis> findVirtualAxis(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == name) return static_cast<VirtualAxis>(i);
    return std::nullopt;
}

std::string_view virtualButtonName(VirtualButton b) {
    // There is no range check, so `b` must be one of the declared buttons.
    return kButtonNames[static_cast<size_t>(b)];
}
std::string_view virtualAxisName(VirtualAxis a) {
    return kAxisNames[static_cast<size_t>(a)];
}

bool keyDrivesButton(int keyCode, VirtualButton b) {
    switch (b) {
        case VirtualButton::Jump:
            return keyIsOneOf(keyCode, {"space"});
        case VirtualButton::Fire1:
            return keyIsOneOf(keyCode, {"left ctrl", "mouse 0"});
        case VirtualButton::Fire2:
            return keyIsOneOf(keyCode, {"left alt", "mouse 1"});
    }
    return false;
}

// Judges one key by itself: "a" gives -1 on Horizontal and 0 on Vertical. Combining several held
// keys is left to the caller.
int keyDirectionOnAxis(int keyCode, VirtualAxis a) {
    switch (a) {
        case VirtualAxis::Horizontal:
            if (keyIsOneOf(keyCode, {"a", "left"})) return -1;
            if (keyIsOneOf(keyCode, {"d", "right"})) return 1;
            return 0;
        case VirtualAxis::Vertical:
            if (keyIsOneOf(keyCode, {"s", "down"})) return -1;
            if (keyIsOneOf(keyCode, {"w", "up"})) return 1;
            return 0;
        // The pointer axes and the wheel have no keys.
        default:
            return 0;
    }
}

}  // namespace hunt
