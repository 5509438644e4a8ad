#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/HeightGrid.h"
#include "engine/render/Mesh.h"

namespace hunt {

struct TerrainColorBand {
    float height01;  // relative height (0 lowest, 1 highest) where this colour is reached
    Color color;
};

struct TerrainSettings {
    uint32_t seed = 1;
    int resolution = 129;      // samples per side
    float size = 200;          // world width and depth
    float height = 20;         // height of the highest possible point
    float featureSize = 60;    // world size of the coarsest hills
    int octaves = 5;
    float persistence = 0.5f;
    float lacunarity = 2.0f;
    Vector3 origin = {-100, 0, -100};  // world position of the first sample
    // Colours by relative height, ascending; empty means sand, grass, forest, rock, snow.
    std::vector<TerrainColorBand> bands;
};

// Heightmap terrain made from fractal noise: a grid for the physics heightfield and a coloured
// mesh whose vertices sit exactly on the grid samples.
struct Terrain {
    HeightGrid grid;
    Mesh mesh;

    static Terrain generate(const TerrainSettings& settings);
    static std::vector<TerrainColorBand> defaultBands();
    static Color colorAt(const std::vector<TerrainColorBand>& bands, float height01);
};

}  // namespace hunt
