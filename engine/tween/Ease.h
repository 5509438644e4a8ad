#pragma once

namespace hunt {

// Shapes of a tween's progress over its duration.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// Eased progress for t in [0, 1] (clamped): 0 at 0, 1 at 1, rising in between.
float applyEase(Ease ease, float t);

}  // namespace hunt
