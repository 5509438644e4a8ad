#include "engine/render/content/SkyBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace hunt {

float SkyBox::floorFor(float lowestElevationDegrees) {
    if (lowestElevationDegrees <= -45) return -1;
    const float t = std::tan(lowestElevationDegrees * Mathf::Deg2Rad);
    // A side's corner is sqrt(2) away from the centre against 1 at its middle: below the
    // horizon the cut goes that much lower, so the elevation is kept at the corners too.
    return std::clamp(t < 0 ? t * std::sqrt(2.f) : t, -1.f, 1.f);
}

SkyBox::SkyBox(float lowestElevationDegrees) : floor_(floorFor(lowestElevationDegrees)) {
    auto corner = [](int face, float s, float t) -> Vector3 {
        switch (face) {
            case 0: return {1, -t, -s};
            case 1: return {-1, -t, s};
            case 2: return {s, 1, t};
            case 3: return {s, -1, -t};
            case 4: return {s, -t, 1};
            default: return {-s, -t, -1};
        }
    };
    const bool sidesOnly = floor_ > -1;
    for (int f = 0; f < 6; ++f) {
        first_[f] = static_cast<uint32_t>(indices_.size());
        const bool side = f != 2 && f != 3;
        // On a side, t runs down the face (its height is -t); the cut keeps t up to -floor.
        const float lowest = side ? std::min(1.f, -floor_) : 1.f;
        if ((f == 3 && sidesOnly) || lowest <= -1) continue;
        const uint32_t base = static_cast<uint32_t>(vertices_.size());
        for (const auto& [s, t] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, lowest}, {-1.f, lowest}}) {
            WorldVertex v{};
            v.position = corner(f, s, t);
            v.uv = {(s + 1) * 0.5f, 1 - (t + 1) * 0.5f};
            v.color = {255, 255, 255, 255};
            vertices_.push_back(v);
        }
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        count_[f] = 6;
    }
}

}  // namespace hunt
