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

    static std::vector<uint8_t> bake(const NavGeometry& geometry, const NavBakeSettings& settings);
};

}  // namespace hunt
