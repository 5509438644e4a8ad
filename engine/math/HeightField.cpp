/*
 * Builds a square grid of heights in up to three passes: scaled fractal noise, an optional rim and
 * lake shaped over it, then the search for the lowest and highest sample. Finished grids can be
 * shared through weak references keyed by their settings, so the cache itself keeps no grid alive.
 */
#include "engine/math/HeightField.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/math/ValueNoise.h"

namespace hunt {

HeightGrid HeightField::generate(const HeightFieldSettings& s) {
    HeightGrid g;
    // At least two samples a side, so n - 1 below is never zero.
    const int n = std::clamp(s.resolution, 2, HeightFieldSettings::kMaxResolution);
    const float size = s.size > 0 ? s.size : 1.0f;
    g.columns = g.rows = n;
    // n samples span n - 1 cells: 129 samples over 200 m lie 1.5625 m apart.
    g.cellSize = size / static_cast<float>(n - 1);
    g.origin = s.origin;
    g.heights.resize(static_cast<size_t>(n) * n);

    ValueNoise noise(s.seed);
    const float freq = s.featureSize > 0 ? 1.0f / s.featureSize : 1.0f;
    const int octaves = std::clamp(s.octaves, 1, 16);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Sampled at grid-local positions, so changing the origin moves the ground without
            // changing its hills.
            float v = noise.fractal(x * g.cellSize * freq, z * g.cellSize * freq, octaves,
                                    s.persistence, s.lacunarity);
            g.heights[static_cast<size_t>(z) * n + x] = v * s.height;
        }
    const HeightFieldShape& k = s.shape;
    if (k.rimHeight != 0 || k.lakeRadius > 0) {
        auto smooth = [](float a, float b, float v) {
            // The lower bound on b - a turns a zero rimWidth into a steep step instead of a
            // division by zero.
            float t = std::clamp((v - a) / std::max(b - a, 1e-3f), 0.f, 1.f);
            return t * t * (3 - 2 * t);
        };
        const float half = size / 2;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                const float lx = x * g.cellSize - half, lz = z * g.cellSize - half;
                float& h = g.heights[static_cast<size_t>(z) * n + x];
                if (k.rimHeight != 0) {
                    const float rim = smooth(k.basinRadius, k.basinRadius + k.rimWidth, std::hypot(lx, lz));
                    // With floorFlatness 0.7, a height of 10 becomes 3 inside the basin (rim 0)
                    // and 10 + rimHeight beyond the rim (rim 1).
                    h = h * (1 - k.floorFlatness * (1 - rim)) + k.rimHeight * rim;
                }
                // Full depth out to 0.4 of the radius, fading to none at the shore.
                if (k.lakeRadius > 0)
                    h -= k.lakeDepth * (1 - smooth(k.lakeRadius * 0.4f, k.lakeRadius, std::hypot(lx - k.lakeX, lz - k.lakeZ)));
            }
    }
    auto [lo, hi] = std::minmax_element(g.heights.begin(), g.heights.end());
    g.minHeight = *lo;
    g.maxHeight = *hi;
    return g;
}

std::shared_ptr<const HeightGrid> HeightField::shared(const HeightFieldSettings& settings) {
    static std::mutex mutex;
    static std::vector<std::pair<HeightFieldSettings, std::weak_ptr<const HeightGrid>>> held;
    // Held while generating too, so two threads asking for the same settings do not both build the
    // grid.
    std::lock_guard lock(mutex);
    std::erase_if(held, [](const auto& h) { return h.second.expired(); });
    for (const auto& [s, grid] : held)
        if (s == settings)
            if (auto g = grid.lock()) return g;
    auto grid = std::make_shared<const HeightGrid>(generate(settings));
    held.emplace_back(settings, grid);
    return grid;
}

HeightFieldSettings HeightField::centred(uint32_t seed, float size, int resolution,
                                         float heightScale) {
    HeightFieldSettings s;
    s.seed = seed;
    s.size = size;
    s.resolution = resolution;
    s.height = heightScale;
    s.origin = {-size / 2, 0, -size / 2};
    return s;
}

HeightGrid HeightField::generate(uint32_t seed, float size, int resolution, float heightScale) {
    return generate(centred(seed, size, resolution, heightScale));
}

}  // namespace hunt
