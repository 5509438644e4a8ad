#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/HeightGrid.h"
#include "engine/math/Vector3.h"

namespace hunt {

// How a stretch of rolling ground is made from seeded fractal value noise. Drawing and physics
// both build their ground from the same settings, so the collider matches what is seen.
// A landscape's layout over the noise, in metres from the middle of the square: a basin whose
// floor is flattened (rimHeight 0 leaves the noise alone), walled by a rim that rises over
// rimWidth, and a lake hollowed out of the floor (lakeRadius 0: none).
struct HeightFieldShape {
    float basinRadius = 0;
    float rimWidth = 30;
    float rimHeight = 0;
    float floorFlatness = 0.7f;  // 0 keeps the floor's hills, 1 flattens them away
    float lakeX = 0, lakeZ = 0;
    float lakeRadius = 0;
    float lakeDepth = 3;

    bool operator==(const HeightFieldShape&) const = default;
};

struct HeightFieldSettings {
    uint32_t seed = 1;
    int resolution = 129;      // samples per side, kept within 2..kMaxResolution
    float size = 200;          // world width and depth
    float height = 20;         // height of the highest possible point
    float featureSize = 60;    // world size of the coarsest hills
    int octaves = 5;
    float persistence = 0.5f;
    float lacunarity = 2.0f;
    Vector3 origin = {-100, 0, -100};  // world position of the first sample
    HeightFieldShape shape;

    static constexpr int kMaxResolution = 2049;
    bool operator==(const HeightFieldSettings&) const = default;
};

class HeightField {
public:
    static HeightGrid generate(const HeightFieldSettings& settings);
    // The grid of these settings, made once for all who hold it at the same time: a scene's
    // ground drawing and its collider ask for the same grid at its load. Made anew once nobody
    // holds it. Any thread may ask.
    static std::shared_ptr<const HeightGrid> shared(const HeightFieldSettings& settings);
    // A square of `size` metres centred on the local origin, hills up to `heightScale`.
    static HeightGrid generate(uint32_t seed, float size, int resolution, float heightScale);
    // Settings for that centred square, with the other values at their defaults.
    static HeightFieldSettings centred(uint32_t seed, float size, int resolution, float heightScale);
};

}  // namespace hunt
