#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace hunt {

using NavPolyRef = unsigned int;  // a polygon of the mesh (Detour's 32-bit reference)

// A baked navmesh and its queries.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Reads a serialised mesh (NavMeshBuilder::bake); null when it is not a valid one.
    static std::unique_ptr<NavMesh> fromData(std::vector<uint8_t> data);
    static std::unique_ptr<NavMesh> bake(const NavGeometry& geometry, const NavBakeSettings& settings);
    // Reads the bake of exactly this input from shippedFolder (read-only: the caches that come
    // with the game) or from cacheFolder, or bakes it and writes it to cacheFolder. A cache file
    // is named by NavHash of the input; a damaged or foreign one is refused, and in cacheFolder
    // baked over (a shipped one is never written). An empty cacheFolder bakes without caching.
    // Null when the bake gives nothing walkable.
    static std::unique_ptr<NavMesh> loadOrBake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                               const std::filesystem::path& cacheFolder,
                                               const std::filesystem::path& shippedFolder = {});
    static std::filesystem::path cacheFile(const NavGeometry& geometry, const NavBakeSettings& settings,
                                           const std::filesystem::path& cacheFolder);

    bool loadedFromCache() const { return fromCache_; }
    bool loadedFromShippedCache() const { return fromShipped_; }
    const std::vector<uint8_t>& data() const { return data_; }
    int polygonCount() const;

    // The nearest point on the mesh within `halfExtents` of `point`.
    std::optional<Vector3> nearestPoint(Vector3 point, Vector3 halfExtents = {2, 4, 2}) const;
    // The point nearest `to` that can be walked to from `from`: on `to`'s own polygon when it
    // is connected to `from`'s, else the nearest point of the part of the mesh `from` is on.
    std::optional<Vector3> nearestReachablePoint(Vector3 from, Vector3 to) const;
    bool nearestReachable(NavPolyRef fromPoly, Vector3 to, NavPolyRef& poly, Vector3& point) const;
    // Which connected part of the mesh a polygon belongs to; -1 for none.
    int islandOf(NavPolyRef poly) const;

    // Corner points of a path from one point to another (both first moved onto the mesh); a
    // destination that cannot be reached ends at the nearest point that can. Empty when either
    // end is off the mesh.
    std::vector<Vector3> findPath(Vector3 from, Vector3 to) const;

    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* detourQuery() const { return query_; }

private:
    NavMesh() = default;

    void findIslands();

    std::vector<uint8_t> data_;
    std::vector<int> islands_;  // per polygon index of the single tile
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    bool fromCache_ = false;
    bool fromShipped_ = false;
};

}  // namespace hunt
