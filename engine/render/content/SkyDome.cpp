#include "engine/render/content/SkyDome.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace hunt {
Color skyGradientColor(const SkySettings& sky, Vector3 direction) {
    const float y = direction.normalized().y;
    return y >= 0 ? Color::lerp(sky.horizon, sky.top, std::sqrt(y))
                  : Color::lerp(sky.horizon, sky.bottom, std::sqrt(-y));
}

SkyDome::SkyDome() {
    // Rows from the bottom pole (-kRings) through the horizon (0) to the top pole (kRings).
    const int rows = 2 * kRings + 1;
    for (int r = 0; r < rows; ++r) {
        const float s = float(r - kRings) / kRings;  // signed square root of the height
        const float y = s * std::abs(s);
        const float around = std::sqrt(std::max(0.f, 1 - y * y));
        for (int k = 0; k <= kSegments; ++k) {
            const float a = 2 * Mathf::PI * float(k) / kSegments;
            WorldVertex v{};
            v.position = {std::cos(a) * around, y, std::sin(a) * around};
            v.normal = v.position;
            vertices_.push_back(v);
        }
    }
    const uint32_t stride = kSegments + 1;
    for (uint32_t r = 0; r + 1 < static_cast<uint32_t>(rows); ++r)
        for (uint32_t k = 0; k < static_cast<uint32_t>(kSegments); ++k) {
            const uint32_t a = r * stride + k, b = a + 1, c = a + stride, d = c + 1;
            indices_.insert(indices_.end(), {a, c, b, b, c, d});
        }
}

size_t SkyDome::firstIndexFor(float lowestElevationDegrees) const {
    const float height = std::sin(std::clamp(lowestElevationDegrees, -90.f, 90.f) * Mathf::Deg2Rad);
    // Band b lies between rows b and b + 1. A ring's straight edges run inside the sphere, so
    // the band a row lower than the one reaching above the elevation is kept as well.
    int band = 0;
    while (band + 1 < 2 * kRings) {
        const float s = float(band + 1 - kRings) / kRings;
        if (s * std::abs(s) > height) break;
        ++band;
    }
    band = std::max(0, band - 1);
    return static_cast<size_t>(band) * kSegments * 6;
}

bool SkyDome::recolor(const SkySettings& sky) {
    if (colored_ && sky.top == top_ && sky.horizon == horizon_ && sky.bottom == bottom_) return false;
    for (WorldVertex& v : vertices_) v.color = skyGradientColor(sky, v.position).to32();
    top_ = sky.top;
    horizon_ = sky.horizon;
    bottom_ = sky.bottom;
    colored_ = true;
    return true;
}

}  // namespace hunt
