/*
 * Turns a list of triangles into one serialised Detour tile in a single pass through Recast: voxel
 * grid, compact grid, regions, contours, polygons, detail mesh. Settings and geometry are checked
 * first, because the later steps divide by the one and index into the other. Each step reads what
 * the step before it produced, so their order is fixed. The first step that fails logs its reason
 * and ends the bake with an empty vector. No state is kept between calls.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace hunt {

namespace {

// Overloads pick the matching rcFree call for each Recast type, so every early return in bake
// releases the stages built so far. Recast's objects come from its own allocator and must not go
// to delete.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

std::vector<uint8_t> failed(const char* what) {
    Log::error(std::string("navmesh bake: ") + what);
    return {};
}

// Every field is tested with isfinite, so NaN and infinity fail too. The cell sizes must be above
// zero because bake divides by them; climb, slope and region size may be zero.
bool sane(const NavBakeSettings& s) {
    auto pos = [](float v) { return std::isfinite(v) && v > 0; };
    return pos(s.agentRadius) && pos(s.agentHeight) && std::isfinite(s.maxClimb) && s.maxClimb >= 0 &&
           std::isfinite(s.maxSlope) && s.maxSlope >= 0 && s.maxSlope < 90 && pos(s.cellSize) && pos(s.cellHeight) &&
           std::isfinite(s.minRegionSize) && s.minRegionSize >= 0;
}

}  // namespace

std::vector<uint8_t> NavMeshBuilder::bake(const NavGeometry& geom, const NavBakeSettings& s) {
    const int nv = static_cast<int>(geom.vertices.size());
    const int nt = static_cast<int>(geom.indices.size() / 3);
    if (!sane(s)) return failed("settings out of range");
    if (nt == 0 || geom.indices.size() % 3 != 0) return failed("no triangles");
    for (uint32_t i : geom.indices)
        if (i >= geom.vertices.size()) return failed("index past the vertex list");
    for (const Vector3& v : geom.vertices)
        if (!v.isFinite()) return failed("non-finite vertex");

    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    // There is a first vertex to point at: at least one triangle exists and its indices were all
    // found below the vertex count.
    const float* verts = &geom.vertices[0].x;
    // The indices are read in place as signed ints, which holds while they stay below 2^31.
    const int* tris = reinterpret_cast<const int*>(geom.indices.data());

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Agent sizes become whole cells, rounded to the strict side: height and radius up, climb
    // down. With cells 0.3 wide and 0.2 high, a radius of 0.5 (1.67 cells) becomes 2 and a climb
    // of 0.5 (2.5 cells) becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The setting is a side length in cells and Recast wants an area: 8 gives 64 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    // The agents stand on the ground a ray finds under them (within NavSystem's reach), so the
    // detail mesh need only follow it to within a few cells: every height on a polygon scans its
    // detail triangles, and the hunting ground's polygons are large (a fit to one cell took the
    // sixteen animals' height lookups 2.6 times the instructions).
    cfg.detailSampleMaxError = 4 * cfg.ch;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The bake's time and memory go with the cell count, so the count is bounded, not each side:
    // a long thin strip is fine, a large square at a fine cell size is refused before any work.
    const long long cells = static_cast<long long>(cfg.width) * cfg.height;
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 8192 || cfg.height > 8192 || cells > kMaxCells) {
        const std::string why = "grid of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                                " cells is more than one tile holds (" + std::to_string(kMaxCells) +
                                " cells); use a coarser cell size";
        return failed(why.c_str());
    }

    rcContext ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("out of memory for the voxel grid");
    // Triangles start as 0, not walkable, and only those within the slope limit are marked. The
    // steep ones are still rasterised, so they go on blocking the way.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *solid, cfg.walkableClimb))
        return failed("rasterising failed");
    // The filters correct the marks while the solid spans still exist: low obstacles within the
    // climb become walkable, then spans beside a deep drop and spans without headroom lose their
    // mark.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compacting failed");
    // Later steps read only the compact grid, so the voxel grid's memory is given back before they
    // allocate theirs.
    solid.reset();
    // Pulls the walkable area in from walls and edges by the agent's radius, so a path can be
    // followed by the agent's centre. It must come before the regions, which are cut from what is
    // left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("erosion failed");
    // rcBuildRegions grows its regions from this distance field and cannot run without it.
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("distance field failed");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("regions failed");

    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return failed("contours failed");
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return failed("polygons failed");
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return failed("detail mesh failed");
    if (pmesh->npolys == 0) return failed("nothing walkable in the geometry");
    // Detour's vertex indices are 16 bits wide, with 0xffff kept out of use; testing here gives a
    // clearer reason than its plain refusal.
    if (pmesh->nverts >= 0xffff) return failed("too many vertices for one tile");

    // The default query filter takes only polygons with a flag set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour takes the agent's sizes in world units, so these are the settings themselves and not
    // the rounded cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return failed("Detour refused the polygons");
    // The tile is copied out so that callers own an ordinary vector; the buffer is Detour's and
    // goes back through dtFree.
    std::vector<uint8_t> out(data, data + size);
    dtFree(data);
    return out;
}

}  // namespace hunt
