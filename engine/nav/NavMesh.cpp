#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavCacheFile.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshBuilder.h"

namespace hunt {

namespace {

constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;

inline size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Detour trusts the counts in a tile's header; check them against the bytes before it reads any.
bool plausibleTile(const std::vector<uint8_t>& data) {
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    const size_t expected = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
                            align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
                            align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                            align4(sizeof(float) * 3 * h.detailVertCount) + align4(4 * h.detailTriCount) +
                            align4(sizeof(dtBVNode) * h.bvNodeCount) +
                            align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    if (expected != data.size() || h.polyCount == 0 || h.detailMeshCount != h.polyCount) return false;
    const uint8_t* p = data.data() + align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount);
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, p + i * sizeof(dtPoly), sizeof poly);
        if (poly.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int v = 0; v < poly.vertCount; ++v)
            if (poly.verts[v] >= h.vertCount) return false;
    }
    const uint8_t* d = p + align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount);
    for (int i = 0; i < h.detailMeshCount; ++i) {
        dtPolyDetail pd;
        std::memcpy(&pd, d + i * sizeof(dtPolyDetail), sizeof pd);
        if (size_t(pd.vertBase) + pd.vertCount > size_t(h.detailVertCount) ||
            size_t(pd.triBase) + pd.triCount > size_t(h.detailTriCount))
            return false;
    }
    return true;
}

std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::fromData(std::vector<uint8_t> data) {
    if (!plausibleTile(data)) return nullptr;
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->mesh_ || !nav->query_) return nullptr;
    auto* buffer = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!buffer) return nullptr;
    std::memcpy(buffer, data.data(), data.size());
    if (dtStatusFailed(nav->mesh_->init(buffer, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(buffer);
        return nullptr;
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kMaxQueryNodes))) return nullptr;
    nav->data_ = std::move(data);
    return nav;
}

std::unique_ptr<NavMesh> NavMesh::bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    std::vector<uint8_t> data = NavMeshBuilder::bake(geometry, settings);
    if (data.empty()) return nullptr;
    return fromData(std::move(data));
}

std::filesystem::path NavMesh::cacheFile(const NavGeometry& geometry, const NavBakeSettings& settings,
                                         const std::filesystem::path& cacheFolder) {
    return cacheFolder / ("navmesh-" + hex(NavHash::of(geometry, settings)) + ".bin");
}

std::unique_ptr<NavMesh> NavMesh::loadOrBake(const NavGeometry& geometry, const NavBakeSettings& settings,
                                             const std::filesystem::path& cacheFolder) {
    if (cacheFolder.empty()) return bake(geometry, settings);
    const uint64_t hash = NavHash::of(geometry, settings);
    const std::filesystem::path file = cacheFolder / ("navmesh-" + hex(hash) + ".bin");
    if (auto cached = NavCacheFile::read(file, hash)) {
        if (auto nav = fromData(std::move(*cached))) {
            nav->fromCache_ = true;
            return nav;
        }
        Log::warning("navmesh cache: " + file.string() + " holds no usable mesh; baking again");
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> data = NavMeshBuilder::bake(geometry, settings);
    if (data.empty()) return nullptr;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::info("navmesh baked in " + std::to_string(static_cast<int>(ms)) + " ms (" +
              std::to_string(geometry.indices.size() / 3) + " triangles)");
    NavCacheFile::write(file, hash, data);
    return fromData(std::move(data));
}

int NavMesh::polygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<Vector3> NavMesh::nearestPoint(Vector3 point, Vector3 halfExtents) const {
    if (!point.isFinite() || !halfExtents.isFinite()) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    return Vector3{nearest[0], nearest[1], nearest[2]};
}

std::vector<Vector3> NavMesh::findPath(Vector3 from, Vector3 to) const {
    std::vector<Vector3> out;
    if (!from.isFinite() || !to.isFinite()) return out;
    dtQueryFilter filter;
    const float ext[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, ext, &filter, &startRef, start);
    query_->findNearestPoly(&to.x, ext, &filter, &endRef, end);
    if (!startRef || !endRef) return out;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
    if (npolys == 0) return out;
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    float corners[kMaxPathPolys * 3];
    int ncorners = 0;
    query_->findStraightPath(start, end, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxPathPolys);
    out.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i) out.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    return out;
}

}  // namespace hunt
