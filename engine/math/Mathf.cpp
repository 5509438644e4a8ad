/*
 * Scalar helpers for clamping, blending, stepping, angles in degrees and rounding. The angle
 * functions rest on deltaAngle, which uses repeat to find the shorter way round.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace hunt::Mathf {

// NaN fails both tests and is returned as it came.
float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

int clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float clamp01(float v) { return clamp(v, 0.f, 1.f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.f;
    return clamp01((v - a) / (b - a));
}

float repeat(float t, float length) {
    if (length == 0.f) return 0.f;
    // Using floor keeps negative input in range: repeat(-30, 360) is 330. The clamp catches
    // rounding just outside the range.
    return clamp(t - std::floor(t / length) * length, 0.f, length);
}

float pingPong(float t, float length) {
    float r = repeat(t, length * 2.f);
    // For pingPong(7, 5), r is 7 and the result 3, on the way back down.
    return length - std::fabs(r - length);
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.f);
    // From 10 to 350, d is 340 and becomes -20.
    if (d > 180.f) d -= 360.f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target prevents overshoot.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    // Returns the target as given; current + delta can differ from it by whole turns.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.f - 2.f * t);
    return from + (to - from) * t;
}

bool approximately(float a, float b) {
    // Relative tolerance of one part in a million, with a floor near zero.
    float scale = std::max(std::fabs(a), std::fabs(b));
    // The floor lets two zeros compare equal, which the strict < would otherwise refuse.
    return std::fabs(b - a) < std::max(1e-6f * scale, Epsilon * 8.f);
}

float sign(float v) { return v >= 0.f ? 1.f : -1.f; }

float round(float v) {
    if (!std::isfinite(v)) return v;
    float f = std::floor(v);
    // For -2.5 the floor is -3 and the fraction 0.5; -3 is odd, so the result is -2.
    float frac = v - f;
    if (frac < 0.5f) return f;
    if (frac > 0.5f) return f + 1.f;
    // Exactly half way: pick the even neighbour.
    return std::fmod(f, 2.f) == 0.f ? f : f + 1.f;
}

int roundToInt(float v) { return static_cast<int>(round(v)); }

int floorToInt(float v) { return static_cast<int>(std::floor(v)); }

int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }

}  // namespace hunt::Mathf
