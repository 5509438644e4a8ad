#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

// Triangles a navmesh is baked from, in world space. A triangle is walkable ground when
// (b - a) x (c - a) points up: clockwise seen from above, the engine's front-face winding.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    // Appends another soup (for example a rock on a terrain).
    void append(const NavGeometry& other);
};

}  // namespace hunt
