#pragma once

namespace hunt {

// Smooths a key-driven axis: the value moves toward the keys' target (-1, 0 or +1) by
// `sensitivity` units per second, falls back toward 0 by `gravity` units per second when no key
// is held, and with `snap` jumps to 0 first when the target turns to the other side.
struct AxisSmoother {
    float gravity = 3;
    float sensitivity = 3;
    bool snap = true;
    float value = 0;

    // Advances by dt seconds toward target and returns the new value.
    float step(float target, float dt);
};

}  // namespace hunt
