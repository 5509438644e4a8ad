#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/HeightField.h"
#include "engine/render/Mesh.h"

namespace hunt {

struct TerrainColorBand {
    float height01;  // relative height (0 lowest, 1 highest) where this colour is reached
    Color color;
};

// The ground's shape (see HeightFieldSettings) and its colours.
struct TerrainSettings : HeightFieldSettings {
    // Colours by relative height, ascending; empty means sand, grass, forest, rock, snow.
    std::vector<TerrainColorBand> bands;
};

// Heightmap terrain made from fractal noise: a grid for the physics heightfield and a coloured
// mesh whose vertices sit exactly on the grid samples.
struct Terrain {
    HeightGrid grid;
    Mesh mesh;
    // The shared grid it was made from (HeightField::shared): holding it lets a collider of the
    // same settings take the grid without making it again.
    std::shared_ptr<const HeightGrid> source;

    static Terrain generate(const TerrainSettings& settings);
    static std::vector<TerrainColorBand> defaultBands();
    static Color colorAt(const std::vector<TerrainColorBand>& bands, float height01);
};

}  // namespace hunt
