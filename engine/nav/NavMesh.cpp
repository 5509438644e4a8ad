/*
 * Turns serialised tile bytes into a Detour mesh and answers point and path queries on it. Bytes
 * come from a cache file or a fresh bake, and both go through fromData, which checks them, hands
 * Detour a copy and then labels the connected parts of the mesh. Those labels let nearestReachable
 * choose a goal in the part where the walker stands before any path is searched, and findPath
 * builds on that choice. The queries share one Detour query object, whose node pool is scratch
 * space, so they must not run at the same time on several threads.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavCacheFile.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMeshBuilder.h"

namespace hunt {

static_assert(sizeof(NavPolyRef) == sizeof(dtPolyRef), "Detour built with 64-bit polygon references");

namespace {

// Ever wider boxes in which a point off the mesh looks for the mesh.
const float kSearchExtents[][3] = {{2, 4, 2}, {10, 25, 10}, {60, 200, 60}};
constexpr int kMaxNearbyPolys = 512;

constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;

inline size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Detour trusts the counts in a tile's header; check them against the bytes before it reads any.
bool plausibleTile(const std::vector<uint8_t>& data) {
    // The header is copied out of the bytes below, so there must be at least that many.
    if (data.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // A negative count would become a huge size_t in the sum below, so it is refused first.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // Adds up the sections in the order Detour lays them out, each padded to 4 bytes (13 becomes
    // 16). The sum must match the data exactly, so neither a cut file nor one with extra bytes
    // passes.
    const size_t expected = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
                            align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
                            align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                            align4(sizeof(float) * 3 * h.detailVertCount) + align4(4 * h.detailTriCount) +
                            align4(sizeof(dtBVNode) * h.bvNodeCount) +
                            align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    // Detour finds a polygon's detail mesh by the polygon's own index, so the two counts have to
    // agree.
    if (expected != data.size() || h.polyCount == 0 || h.detailMeshCount != h.polyCount) return false;
    // Skips header and vertices to reach the polygons. They are copied out one by one because a
    // byte buffer promises no alignment for dtPoly.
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
        // Base plus count may reach the end but not pass it: with 12 detail vertices, base 9 and
        // count 3 fit, while base 10 and count 3 do not.
        if (size_t(pd.vertBase) + pd.vertCount > size_t(h.detailVertCount) ||
            size_t(pd.triBase) + pd.triCount > size_t(h.detailTriCount))
            return false;
    }
    return true;
}

std::string hex(uint64_t v) {
    // 16 hex digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

NavMesh::~NavMesh() {
    // The query goes first because it refers to the mesh. Both calls accept null, which lets
    // fromData drop a half-built object at any step; freeing the mesh also frees the tile buffer
    // it owns.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::fromData(std::vector<uint8_t> data) {
    if (!plausibleTile(data)) return nullptr;
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->mesh_ = dtAllocNavMesh();
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->mesh_ || !nav->query_) return nullptr;
    // Detour releases the tile with dtFree, so the buffer has to come from dtAlloc and not from
    // the vector.
    auto* buffer = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!buffer) return nullptr;
    std::memcpy(buffer, data.data(), data.size());
    if (dtStatusFailed(nav->mesh_->init(buffer, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        // A failed init has not taken the buffer over, so it is still ours to free. After a
        // successful one the mesh owns it, and the later return must not free it again.
        dtFree(buffer);
        return nullptr;
    }
    if (dtStatusFailed(nav->query_->init(nav->mesh_, kMaxQueryNodes))) return nullptr;
    // Detour writes links into its own copy; data_ keeps the bytes as they were read or baked.
    nav->data_ = std::move(data);
    // Follows the links between polygons, which exist only once the mesh has been initialised with
    // the tile.
    nav->findIslands();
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
                                             const std::filesystem::path& cacheFolder,
                                             const std::filesystem::path& shippedFolder) {
    // One hash serves as file name and as the key handed to NavCacheFile, so it is worked out once
    // for both folders.
    const uint64_t hash = NavHash::of(geometry, settings);
    const std::string name = "navmesh-" + hex(hash) + ".bin";
    if (!shippedFolder.empty()) {
        const std::filesystem::path shipped = shippedFolder / name;
        // A missing or refused file falls through to the next source. The bytes are moved into
        // fromData, so after a failure there they are not used again.
        if (auto cached = NavCacheFile::read(shipped, hash)) {
            if (auto nav = fromData(std::move(*cached))) {
                nav->fromCache_ = nav->fromShipped_ = true;
                return nav;
            }
            Log::warning("navmesh cache: " + shipped.string() + " holds no usable mesh");
        }
    }
    if (cacheFolder.empty()) return bake(geometry, settings);
    const std::filesystem::path file = cacheFolder / name;
    if (auto cached = NavCacheFile::read(file, hash)) {
        if (auto nav = fromData(std::move(*cached))) {
            nav->fromCache_ = true;
            return nav;
        }
        Log::warning("navmesh cache: " + file.string() + " holds no usable mesh; baking again");
    }
    const auto start = std::chrono::steady_clock::now();
    // Calls the builder directly instead of bake(), because the raw bytes are needed for the cache
    // file too.
    std::vector<uint8_t> data = NavMeshBuilder::bake(geometry, settings);
    if (data.empty()) return nullptr;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::info("navmesh baked in " + std::to_string(static_cast<int>(ms)) + " ms (" +
              std::to_string(geometry.indices.size() / 3) + " triangles)");
    // Has to come before the next line, which moves the bytes away.
    NavCacheFile::write(file, hash, data);
    return fromData(std::move(data));
}

int NavMesh::polygonCount() const {
    // The cast picks the const overload of getTile, the one Detour makes public. fromData loads a
    // single tile, so it is number 0.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    return tile && tile->header ? tile->header->polyCount : 0;
}

std::optional<Vector3> NavMesh::nearestPoint(Vector3 point, Vector3 halfExtents) const {
    if (!point.isFinite() || !halfExtents.isFinite()) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon; a zero reference is what tells
    // that case.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    return Vector3{nearest[0], nearest[1], nearest[2]};
}

// Flood fill over the polygon links: each unlabelled polygon starts a new island and passes its
// number to everything it can reach. If 0 and 1 are linked and 2 stands alone, islands_ becomes 0,
// 0, 1. Polygons without flags keep -1, since the default filter never lets a path cross them.
void NavMesh::findIslands() {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    const int n = tile->header->polyCount;
    islands_.assign(n, -1);
    std::vector<int> stack;
    int next = 0;
    for (int seed = 0; seed < n; ++seed) {
        if (islands_[seed] >= 0 || tile->polys[seed].flags == 0) continue;
        islands_[seed] = next;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            for (unsigned int k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const int j = static_cast<int>(mesh_->decodePolyIdPoly(tile->links[k].ref));
                if (j < n && islands_[j] < 0 && tile->polys[j].flags != 0) {
                    // Labelled when pushed, not when popped, so a polygon enters the stack only
                    // once.
                    islands_[j] = next;
                    stack.push_back(j);
                }
            }
        }
        ++next;
    }
}

int NavMesh::islandOf(NavPolyRef poly) const {
    if (!poly || !mesh_->isValidPolyRef(poly)) return -1;
    const unsigned int i = mesh_->decodePolyIdPoly(poly);
    return i < islands_.size() ? islands_[i] : -1;
}

// Tries the boxes from small to wide and stops at the first that gives an answer. poly and point
// are written only when a candidate is found, so they keep their old values when the result is
// false.
bool NavMesh::nearestReachable(NavPolyRef fromPoly, Vector3 to, NavPolyRef& poly, Vector3& point) const {
    if (!to.isFinite()) return false;
    const int island = islandOf(fromPoly);
    dtQueryFilter filter;
    for (const auto& ext : kSearchExtents) {
        dtPolyRef nearest = 0;
        float p[3];
        query_->findNearestPoly(&to.x, ext, &filter, &nearest, p);
        if (!nearest) continue;
        // With no known island for the start there is nothing to compare, so the nearest polygon
        // is taken as it is.
        if (island < 0 || islandOf(nearest) == island) {
            poly = nearest;
            point = {p[0], p[1], p[2]};
            return true;
        }
        // The nearest polygon is cut off: take the nearest point of the agent's own part.
        dtPolyRef polys[kMaxNearbyPolys];
        int count = 0;
        query_->queryPolygons(&to.x, ext, &filter, polys, &count, kMaxNearbyPolys);
        float best = std::numeric_limits<float>::max();
        for (int i = 0; i < count; ++i) {
            if (islandOf(polys[i]) != island) continue;
            float c[3];
            if (dtStatusFailed(query_->closestPointOnPoly(polys[i], &to.x, c, nullptr))) continue;
            const float d = dtVdistSqr(c, &to.x);
            if (d < best) {
                best = d;
                poly = polys[i];
                point = {c[0], c[1], c[2]};
            }
        }
        // If best is untouched, this box held no usable polygon of the island, and the next wider
        // box is tried.
        if (best < std::numeric_limits<float>::max()) return true;
    }
    return false;
}

std::optional<Vector3> NavMesh::nearestReachablePoint(Vector3 from, Vector3 to) const {
    // Uses the same 2, 4, 2 box as the search below, and also turns away a start that is not
    // finite before Detour sees it.
    auto start = nearestPoint(from);
    if (!start) return std::nullopt;
    dtQueryFilter filter;
    dtPolyRef startRef = 0;
    float s[3];
    query_->findNearestPoly(&from.x, kSearchExtents[0], &filter, &startRef, s);
    NavPolyRef ref = 0;
    Vector3 p;
    if (!nearestReachable(startRef, to, ref, p)) return std::nullopt;
    return p;
}

std::vector<Vector3> NavMesh::findPath(Vector3 from, Vector3 to) const {
    std::vector<Vector3> out;
    if (!from.isFinite() || !to.isFinite()) return out;
    dtQueryFilter filter;
    dtPolyRef startRef = 0;
    NavPolyRef endRef = 0;
    float start[3];
    query_->findNearestPoly(&from.x, kSearchExtents[0], &filter, &startRef, start);
    if (!startRef) return out;
    Vector3 endPoint;
    // Moves the goal into the start's island first; a search towards a cut-off polygon would visit
    // everything reachable before giving up.
    if (!nearestReachable(startRef, to, endRef, endPoint)) return out;
    float end[3] = {endPoint.x, endPoint.y, endPoint.z};
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    query_->findPath(startRef, endRef, start, end, &filter, polys, &npolys, kMaxPathPolys);
    if (npolys == 0) return out;
    // The search can end early, when nodes or the polygon buffer run out, and then returns the way
    // to the polygon closest to the goal. The end point is pulled onto that last polygon so that
    // the corners stay inside the corridor.
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], end, end, nullptr);
    float corners[kMaxPathPolys * 3];
    int ncorners = 0;
    // Pulls the polygon corridor tight into its corner points, start and end included.
    query_->findStraightPath(start, end, polys, npolys, corners, nullptr, nullptr, &ncorners, kMaxPathPolys);
    out.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i) out.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    return out;
}

}  // namespace hunt
