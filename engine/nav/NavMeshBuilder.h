#pragma once
#include <cstdint>
#include <vector>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"

namespace hunt {

// Bakes a single-tile navmesh. The result is the serialised mesh that NavMesh::fromData reads,
// or empty when the input gives no walkable polygon (the reason is logged). Every walkable
// polygon carries NavMeshBuilder::kWalkable.
class NavMeshBuilder {
public:
    static constexpr unsigned short kWalkable = 1;
    // At most this many grid cells (width x height) in one bake: about 600 x 600 m at the
    // default 0.3 m cell size. A bigger grid is refused at once (time and memory go with it).
    static constexpr long long kMaxCells = 4'000'000;

    static std::vector<uint8_t> bake(const NavGeometry& geometry, const NavBakeSettings& settings);
};

}  // namespace hunt
