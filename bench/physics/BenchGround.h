#pragma once
// The ground both physics benchmarks cast over: a 257x257 height grid of rolling hills, and the
// eye-level shots a hunter fires across it.
#include <cmath>
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt::bench {

constexpr int kGrid = 257;
constexpr int kRays = 4096;

inline float terrainHeight(float x, float z) {
    return 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 1.5f * std::sin(x * 0.3f + z * 0.2f);
}

// Heights row by row, one metre apart.
inline std::vector<float> groundHeights() {
    std::vector<float> h(kGrid * kGrid);
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) h[r * kGrid + c] = terrainHeight(float(c), float(r));
    return h;
}

// A shot from eye height at (x, z), turned `yawDeg` and looking `pitchDeg` (negative: down).
inline void eyeShot(float x, float z, float yawDeg, float pitchDeg, Vector3& origin, Vector3& dir) {
    const float yaw = yawDeg * 3.14159265f / 180, p = pitchDeg * 3.14159265f / 180;
    origin = {x, terrainHeight(x, z) + 1.7f, z};
    dir = {std::cos(p) * std::sin(yaw), std::sin(p), std::cos(p) * std::cos(yaw)};
}

}  // namespace hunt::bench
