/*
 * Blends colours by a clamped factor and rounds them to 8-bit channels.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace hunt {

Color Color::lerp(Color a, Color b, float t) {
    t = Mathf::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace {

uint8_t toByte(float c) {
    // NaN passes through clamp01 unchanged and has no integer value, so it becomes 0.
    if (std::isnan(c)) return 0;
    return static_cast<uint8_t>(Mathf::roundToInt(Mathf::clamp01(c) * 255.f));
}

}  // namespace

Color32 Color::to32() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }

}  // namespace hunt
