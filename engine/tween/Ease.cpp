/*
 * Maps a tween's clamped progress to its eased value, with one closed formula per curve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace hunt {

float applyEase(Ease ease, float t) {
    t = Mathf::clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5 without a jump: t = 0.25 gives 2 * 0.0625 = 0.125, and t =
            // 0.75 gives 1 - 2 * 0.0625 = 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * Mathf::PI));
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace hunt
