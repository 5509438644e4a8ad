#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

// Regular grid of terrain heights in world units, as a heightfield collider takes it.
// Sample (ix, iz) lies at origin + (ix * cellSize, heights[iz * columns + ix], iz * cellSize).
struct HeightGrid {
    int columns = 0;  // samples along X
    int rows = 0;     // samples along Z
    float cellSize = 1;
    Vector3 origin;   // world position of sample (0, 0) at height 0
    float minHeight = 0, maxHeight = 0;
    std::vector<float> heights;

    float at(int ix, int iz) const { return heights[static_cast<size_t>(iz) * columns + ix]; }
    float width() const { return (columns - 1) * cellSize; }
    float depth() const { return (rows - 1) * cellSize; }
    // Bilinear height at a world X/Z, clamped to the grid's edge; origin.y is added.
    float heightAt(float worldX, float worldZ) const;
};

}  // namespace hunt
