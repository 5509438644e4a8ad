#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/content/BillboardGeometry.h"

namespace hunt {

// The cube-map sky's box round the camera: a face a quad, in the cube's face order (+X, -X, +Y,
// -Y, +Z, -Z), each corner with the texture coordinate a cube-map look-up gives that direction,
// turned for a 2D texture whose rows were uploaded bottom first.
//
// A sky that stops at an elevation (SkySettings::lowestElevation) has its four sides cut off at
// the height where that elevation meets them, at their corners too, so nothing above it is left
// out; the bottom face goes once the sides stop above it. Faces left out have no indices.
class SkyBox {
public:
    explicit SkyBox(float lowestElevationDegrees = -90);

    // The height on the box (-1 to 1) the sides are drawn down to for an elevation in degrees.
    static float floorFor(float lowestElevationDegrees);

    float floor() const { return floor_; }
    const std::vector<WorldVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // Where face f's indices start in indices(), and how many it has (6, or 0 when left out).
    uint32_t firstIndex(int face) const { return first_[face]; }
    uint32_t indexCount(int face) const { return count_[face]; }

private:
    float floor_ = -1;
    std::vector<WorldVertex> vertices_;
    std::vector<uint32_t> indices_;
    uint32_t first_[6] = {}, count_[6] = {};
};

}  // namespace hunt
