/*
 * Finds the ground height at a world position by blending the four samples around it.
 */
#include "engine/math/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace hunt {

float HeightGrid::heightAt(float worldX, float worldZ) const {
    if (columns < 1 || rows < 1 || heights.empty()) return origin.y;
    float gx = std::clamp((worldX - origin.x) / cellSize, 0.f, float(columns - 1));
    float gz = std::clamp((worldZ - origin.z) / cellSize, 0.f, float(rows - 1));
    // The far edge uses the last cell with fraction 1: with 5 columns, gx 4 gives x0 3 and tx 1.
    int x0 = std::min(static_cast<int>(gx), std::max(columns - 2, 0));
    int z0 = std::min(static_cast<int>(gz), std::max(rows - 2, 0));
    int x1 = std::min(x0 + 1, columns - 1), z1 = std::min(z0 + 1, rows - 1);
    float tx = gx - x0, tz = gz - z0;
    float a = at(x0, z0) + (at(x1, z0) - at(x0, z0)) * tx;
    float b = at(x0, z1) + (at(x1, z1) - at(x0, z1)) * tx;
    return origin.y + a + (b - a) * tz;
}

}  // namespace hunt
