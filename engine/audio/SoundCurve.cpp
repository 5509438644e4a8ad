/*
 * Evaluates a curve of time and value points by finding the two points around a time and blending
 * between them.
 */
#include "engine/audio/SoundCurve.h"

#include <algorithm>
#include <cmath>

namespace hunt {

float SoundCurve::at(float t) const {
    if (points_.empty()) return 0;
    if (t <= points_.front().first) return points_.front().second;
    if (t >= points_.back().first) return points_.back().second;
    auto it = std::upper_bound(points_.begin(), points_.end(), t,
                               [](float v, const std::pair<float, float>& p) { return v < p.first; });
    const auto& [t1, v1] = *it;
    const auto& [t0, v0] = *(it - 1);
    const float u = (t - t0) / (t1 - t0);
    // From 100 to 400, halfway gives 200 here and 250 by the linear formula, which also serves
    // when either value is 0 or less.
    if (geometric_ && v0 > 0 && v1 > 0) return v0 * std::pow(v1 / v0, u);
    return v0 + (v1 - v0) * u;
}

float SoundCurve::maxValue() const {
    float m = 0;
    for (const auto& p : points_) m = std::max(m, p.second);
    return m;
}

}  // namespace hunt
