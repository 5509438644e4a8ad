#pragma once
#include <cmath>

#include "engine/nav/NavGeometry.h"

namespace navtest {

// A gently rolling 40 x 40 m terrain on 1 m squares, with a 3 m tall block standing on it from
// x = 18 to 22 and z = 0 to 30: the way from one side to the other goes round its end at z > 30.
inline float groundHeight(float x, float z) { return 0.3f * std::sin(x * 0.3f) * std::cos(z * 0.3f); }

constexpr float kBlockX0 = 18, kBlockX1 = 22, kBlockZ0 = 0, kBlockZ1 = 30, kBlockTop = 3.5f;

inline void addQuad(hunt::NavGeometry& g, hunt::Vector3 a, hunt::Vector3 b, hunt::Vector3 c, hunt::Vector3 d) {
    // a b c d clockwise seen from the side the quad faces.
    const uint32_t base = static_cast<uint32_t>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {a, b, c, d});
    g.indices.insert(g.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

inline hunt::NavGeometry terrain(bool withBlock = true, int size = 40) {
    hunt::NavGeometry g;
    const int n = size + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) g.vertices.push_back({float(x), groundHeight(float(x), float(z)), float(z)});
    for (int z = 0; z < size; ++z) {
        for (int x = 0; x < size; ++x) {
            const uint32_t v00 = z * n + x, v10 = v00 + 1, v01 = v00 + n, v11 = v01 + 1;
            g.indices.insert(g.indices.end(), {v00, v01, v10, v10, v01, v11});
        }
    }
    if (withBlock) {
        using hunt::Vector3;
        const float x0 = kBlockX0, x1 = kBlockX1, z0 = kBlockZ0, z1 = kBlockZ1, lo = -1, hi = kBlockTop;
        addQuad(g, {x0, hi, z0}, {x0, hi, z1}, {x1, hi, z1}, {x1, hi, z0});  // top
        addQuad(g, {x0, lo, z0}, {x0, hi, z0}, {x1, hi, z0}, {x1, lo, z0});  // sides
        addQuad(g, {x1, lo, z1}, {x1, hi, z1}, {x0, hi, z1}, {x0, lo, z1});
        addQuad(g, {x0, lo, z1}, {x0, hi, z1}, {x0, hi, z0}, {x0, lo, z0});
        addQuad(g, {x1, lo, z0}, {x1, hi, z0}, {x1, hi, z1}, {x1, lo, z1});
    }
    return g;
}

inline bool insideBlock(hunt::Vector3 p, float margin) {
    return p.x > kBlockX0 - margin && p.x < kBlockX1 + margin && p.z > kBlockZ0 - margin && p.z < kBlockZ1 + margin;
}

}  // namespace navtest
