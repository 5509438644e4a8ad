#include "engine/physics/world/TerrainRayGrid.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {

// Heights a block's range is widened by before a ray is judged to pass above or below it, so
// that rounding never skips a block whose surface the ray touches.
constexpr float kRangePad = 1e-3f;
// Cells skipped in a row before the walk leaves stepping cell by cell for the pyramid.
constexpr int kCellSkips = 8;

}  // namespace

// The segment in the grid's frame for the triangle tests, and from the grid's first corner at
// height 0 (sample (0, 0) at x = z = 0, the heights as given) for the walk over the pyramid.
struct TerrainRayGrid::Walk {
    Vector3 from, to;  // grid frame
    Vector3 start, d;  // corner frame
    float sx = 0, sz = 0, dx = 0, dz = 0;  // start and d along X and Z in the corner frame, in cells
    // How far past a hit the walk still looks, as a fraction: a ray meeting the edge between two
    // cells may meet the second cell's triangle a hair nearer than the first's, and the point
    // where the walk crosses from one to the other is rounded.
    float slack = 0;
    float upTo = 1;
    // How much further, as a fraction, the stretch of a cell is widened for the triangle planes'
    // test (see testCell), and the height difference that test treats as a crossing.
    float reach = 0;
    float planePad = 0;
};

TerrainRayGrid::TerrainRayGrid(int columns, int rows, float cellX, float cellZ, std::vector<float> heights)
    : columns_(columns), rows_(rows), cellX_(cellX), cellZ_(cellZ), heights_(std::move(heights)) {
    if (columns_ < 2 || rows_ < 2 || heights_.size() != size_t(columns_) * size_t(rows_) || !(cellX_ > 0) ||
        !(cellZ_ > 0)) {
        heights_.clear();
        return;
    }
    halfWidth_ = float(columns_ - 1) / 2.0f;
    halfDepth_ = float(rows_ - 1) / 2.0f;
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    middle_ = 0.5f * (*lo + *hi);
    highest_ = std::max(std::fabs(*lo), std::fabs(*hi));
    Level cells;
    cells.width = columns_ - 1;
    cells.depth = rows_ - 1;
    ranges_.resize(size_t(cells.width) * cells.depth);
    float rise = 0;  // the largest height range of a cell
    for (int z = 0; z < cells.depth; ++z)
        for (int x = 0; x < cells.width; ++x) {
            const float a = at(x, z), b = at(x + 1, z), c = at(x, z + 1), e = at(x + 1, z + 1);
            const Range r{std::min({a, b, c, e}), std::max({a, b, c, e})};
            ranges_[size_t(z) * cells.width + x] = r;
            rise = std::max(rise, r.hi - r.lo);
        }
    steepest_ = rise;
    // The triangle test takes in points a ten-thousandth of a triangle's size outside it; no
    // triangle edge is longer than a cell's diagonal with its whole rise.
    reach_ = 4e-4f * std::sqrt(cellX_ * cellX_ + cellZ_ * cellZ_ + rise * rise) + 1e-4f * std::min(cellX_, cellZ_);
    levels_.push_back(cells);
    while (levels_.back().width > 1 || levels_.back().depth > 1) {
        const Level below = levels_.back();
        Level up;
        up.width = (below.width + 1) / 2;
        up.depth = (below.depth + 1) / 2;
        up.first = ranges_.size();
        ranges_.resize(up.first + size_t(up.width) * up.depth, {INFINITY, -INFINITY});
        for (int z = 0; z < below.depth; ++z)
            for (int x = 0; x < below.width; ++x) {
                const Range r = ranges_[below.first + size_t(z) * below.width + x];
                Range& u = ranges_[up.first + size_t(z / 2) * up.width + x / 2];
                u.lo = std::min(u.lo, r.lo);
                u.hi = std::max(u.hi, r.hi);
            }
        levels_.push_back(up);
    }
    // Widened once here rather than at every look in the walk.
    for (Range& r : ranges_) r = {r.lo - kRangePad, r.hi + kRangePad};
}

bool TerrainRayGrid::cast(Vector3 from, Vector3 to, float upTo, Hit& hit) const {
    if (levels_.empty()) return false;
    Walk w;
    w.from = from;
    w.to = to;
    const Vector3 corner{-halfWidth_ * cellX_, -middle_, -halfDepth_ * cellZ_};
    w.start = from - corner;
    w.d = (to - corner) - w.start;
    w.upTo = std::min(upTo, 1.0f);
    w.sx = w.start.x / cellX_;
    w.sz = w.start.z / cellZ_;
    w.dx = w.d.x / cellX_;
    w.dz = w.d.z / cellZ_;
    w.slack = 1e-3f * std::min(cellX_, cellZ_) / std::max(w.d.magnitude(), 1e-6f);
    // The reach as a fraction: how long the ray takes to move that far along X or Z (the longer
    // of the two; a ray barely moving across is then given its whole length).
    const float acrossX = std::fabs(w.d.x) / cellX_, acrossZ = std::fabs(w.d.z) / cellZ_;
    const float reachX = reach_ / cellX_, reachZ = reach_ / cellZ_;
    w.reach = w.slack + std::max(acrossX > 0 ? reachX / acrossX : 0.0f, acrossZ > 0 ? reachZ / acrossZ : 0.0f);
    // Rounding of the positions (in cells; where cells are tested the ray is over the grid)
    // times the steepest cell, and of the heights (where cells are tested, near the surface's).
    const float positions = std::fabs(w.start.x) / cellX_ + std::fabs(w.start.z) / cellZ_ + float(columns_ + rows_) + 4;
    w.planePad = kRangePad + 1e-6f * (positions * steepest_ + 2 * std::fabs(w.start.y) + 2 * highest_ + 1);
    // The part of the segment over the grid, a hair wider than the grid so edges are kept.
    float t0 = 0, t1 = std::min(upTo, 1.0f);
    const float size[2] = {(columns_ - 1) * cellX_, (rows_ - 1) * cellZ_};
    const float pad[2] = {cellX_ * 1e-4f, cellZ_ * 1e-4f};
    const float start[2] = {w.start.x, w.start.z}, dir[2] = {w.d.x, w.d.z};
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = -pad[axis], hi = size[axis] + pad[axis];
        if (dir[axis] == 0) {
            if (start[axis] < lo || start[axis] > hi) return false;
            continue;
        }
        float a = (lo - start[axis]) / dir[axis], b = (hi - start[axis]) / dir[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1) return false;
    Hit best;
    best.fraction = std::min(upTo, 1.0f);
    const float limit = best.fraction;
    walk(t0, t1, w, best);
    if (!(best.fraction < limit)) return false;
    hit = best;
    return true;
}

void TerrainRayGrid::walk(float t, float tEnd, const Walk& w, Hit& best) const {
    // Along the ray block by block: at each step the coarsest block around the ray's position
    // that was not ruled out is tried first; a block the ray passes above or below is skipped
    // whole and the next one tried a level coarser (or at the same level, when the skipped one's
    // parent was opened in that step), one it may meet is opened a level finer, and a cell is
    // tested. Cells come in the order the ray enters them, so the walk ends once it is
    // past the nearest hit (and the slack).
    //
    // Positions and block edges are counted in cells here, so the edges are whole numbers.
    const int top = int(levels_.size()) - 1;
    const Level* levels = levels_.data();
    const Range* ranges = ranges_.data();
    const int cellsX = levels[0].width, cellsZ = levels[0].depth;
    const float sx = w.sx, sz = w.sz, dx = w.dx, dz = w.dz;
    const float invX = dx != 0 ? 1 / dx : 0, invZ = dz != 0 ? 1 / dz : 0;
    const int aheadX = dx > 0 ? 1 : 0, aheadZ = dz > 0 ? 1 : 0;  // which edge of a block the ray leaves by
    // A point on a border belongs to the cell the ray goes on into.
    const float biasedX = sx + (dx > 0 ? 1e-4f : (dx < 0 ? -1e-4f : 0.f));
    const float biasedZ = sz + (dz > 0 ? 1e-4f : (dz < 0 ? -1e-4f : 0.f));
    const float y = w.start.y, dy = w.d.y;
    // Where the ray leaves a block by an edge along X (Z), unless it runs along the axis.
    const float acrossX = dx != 0 ? INFINITY : tEnd, acrossZ = dz != 0 ? INFINITY : tEnd;
    float until = best.fraction + w.slack;  // how far the walk still goes
    int level = 0;
    // First cell by cell: a ray starting near the ground mostly meets it within a few cells,
    // where stepping from cell to cell costs less than going up and down the pyramid; after a few
    // cells skipped in a row, or at the grid's border, the pyramid takes over. The cells tested
    // are the same either way (a block's range holds its cells', and the ray's heights over a
    // cell lie within those over the block).
    for (int skips = 0; t <= tEnd && t <= until;) {
        if (skips == kCellSkips) {
            level = std::min(1, top);
            break;
        }
        const float px = biasedX + dx * t, pz = biasedZ + dz * t;
        if (!(px >= 0 && pz >= 0)) break;
        const int cx = int(px), cz = int(pz);
        if (cx >= cellsX || cz >= cellsZ) break;
        const float ex = acrossX == INFINITY ? (float(cx + aheadX) - sx) * invX : acrossX;
        const float ez = acrossZ == INFINITY ? (float(cz + aheadZ) - sz) * invZ : acrossZ;
        const float exit = std::min(std::min(ex, ez), tEnd);
        const Range r = ranges[size_t(cz) * cellsX + cx];
        const float y0 = y + dy * t, y1 = y + dy * exit;
        if (std::min(y0, y1) > r.hi || std::max(y0, y1) < r.lo) {
            ++skips;
        } else {
            skips = 0;
            testCell(cx, cz, t, exit, w, best);
            until = best.fraction + w.slack;
        }
        if (exit >= tEnd) return;
        t = exit > t ? exit : std::nextafter(t, INFINITY);
    }
    while (t <= tEnd && t <= until) {
        const float px = biasedX + dx * t, pz = biasedZ + dz * t;
        // The segment over the grid starts and ends a hair outside it (px > -1 always): there the
        // border cell stands for the rest of the way, its far edge behind the ray. (Truncation of
        // what is not below 0 is the floor.)
        int cx = int(std::max(px, 0.0f)), cz = int(std::max(pz, 0.0f));
        float limitX = acrossX, limitZ = acrossZ;
        if (px < 0 || pz < 0 || cx >= cellsX || cz >= cellsZ) [[unlikely]] {
            // Past the grid's edge, the ray leaves by no edge on that side.
            if (px < 0) {
                if (dx < 0) limitX = tEnd;
            } else if (cx >= cellsX) {
                cx = cellsX - 1;
                if (dx > 0) limitX = tEnd;
            }
            if (pz < 0) {
                if (dz < 0) limitZ = tEnd;
            } else if (cz >= cellsZ) {
                cz = cellsZ - 1;
                if (dz > 0) limitZ = tEnd;
            }
        }
        const float y0 = y + dy * t;
        bool opened = false;  // a block was opened in this step
        float exit;
        for (;;) {
            const Level& L = levels[level];
            const int bx = cx >> level, bz = cz >> level;
            const float ex = limitX == INFINITY ? (float((bx + aheadX) << level) - sx) * invX : limitX;
            const float ez = limitZ == INFINITY ? (float((bz + aheadZ) << level) - sz) * invZ : limitZ;
            exit = std::min(std::min(ex, ez), tEnd);
            const Range r = ranges[L.first + size_t(bz) * L.width + bx];
            const float y1 = y + dy * exit;
            if (std::min(y0, y1) > r.hi || std::max(y0, y1) < r.lo) {
                // Skipped: the next block is tried a level coarser, unless this one's parent was
                // just opened here (the ray meets it, so likely its next part as well).
                level += level < top && !opened;
                break;
            }
            opened = true;
            if (level == 0) {
                testCell(cx, cz, t, exit, w, best);
                until = best.fraction + w.slack;
                break;
            }
            --level;
        }
        if (exit >= tEnd) break;
        t = exit > t ? exit : std::nextafter(t, INFINITY);
    }
}

void TerrainRayGrid::testCell(int x, int z, float t0, float t1, const Walk& w, Hit& best) const {
    const float before = best.fraction;
    // The stretch of the segment over the cell, widened past its edges by the triangles' reach
    // (and the slack): a triangle whose plane the ray does not cross there cannot be met here.
    testTriangles(x, z, w, best, true, std::max(t0 - w.reach, 0.0f), std::min(t1 + w.reach, 1.0f));
    if (!(best.fraction < before)) return;
    // A hit within the edge tolerance of the cell's border may lie a hair nearer on the far side
    // of it: the neighbour's triangle wins then, if the ray enters that cell at all (which is when
    // the collider would have looked at it), as the walk may not come there before stopping.
    const float s = 1 - best.fraction;
    const float u = (s * w.start.x + best.fraction * (w.start.x + w.d.x)) / cellX_ - float(x);
    const float v = (s * w.start.z + best.fraction * (w.start.z + w.d.z)) / cellZ_ - float(z);
    constexpr float kBand = 1e-3f;
    const int dxs[2] = {u < kBand ? -1 : (u > 1 - kBand ? 1 : 0), 0};
    const int dzs[2] = {v < kBand ? -1 : (v > 1 - kBand ? 1 : 0), 0};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int nx = x + dxs[i], nz = z + dzs[j];
            if ((nx == x && nz == z) || nx < 0 || nz < 0 || nx >= columns_ - 1 || nz >= rows_ - 1) continue;
            if (!entersCell(nx, nz, w)) continue;
            testTriangles(nx, nz, w, best, false, 0, 1);
        }
}

bool TerrainRayGrid::entersCell(int x, int z, const Walk& w) const {
    float t0 = 0, t1 = w.upTo;
    const float lo[2] = {float(x) * cellX_, float(z) * cellZ_}, hi[2] = {float(x + 1) * cellX_, float(z + 1) * cellZ_};
    const float start[2] = {w.start.x, w.start.z}, dir[2] = {w.d.x, w.d.z};
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return false;
            continue;
        }
        float a = (lo[axis] - start[axis]) / dir[axis], b = (hi[axis] - start[axis]) / dir[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}

// Inlined into its only caller: the call with its corners by value cost more than the test.
[[gnu::always_inline]] inline void TerrainRayGrid::testTriangle(Vector3 v0, Vector3 v1, Vector3 v2, const Walk& w, Hit& best) {
    const Vector3 n = Vector3::cross(v1 - v0, v2 - v0);
    const float plane = Vector3::dot(v0, n);
    const float da = Vector3::dot(n, w.from) - plane, db = Vector3::dot(n, w.to) - plane;
    if (da * db >= 0) return;  // both ends on one side
    const float t = da / (da - db);
    if (!(t < best.fraction)) return;  // an equal hit stays with the triangle met first
    // Inside the triangle, edges included with a tolerance scaled to its size.
    const float tolerance = Vector3::dot(n, n) * -0.0001f;
    const float s = 1 - t;
    const Vector3 p{s * w.from.x + t * w.to.x, s * w.from.y + t * w.to.y, s * w.from.z + t * w.to.z};
    const Vector3 a = v0 - p, b = v1 - p;
    if (Vector3::dot(Vector3::cross(a, b), n) < tolerance) return;
    const Vector3 c = v2 - p;
    if (Vector3::dot(Vector3::cross(b, c), n) < tolerance) return;
    if (Vector3::dot(Vector3::cross(c, a), n) < tolerance) return;
    best.fraction = t;
    best.normal = (da <= 0 ? -n : n) / std::sqrt(Vector3::dot(n, n));
}

void TerrainRayGrid::testTriangles(int x, int z, const Walk& w, Hit& best, bool within, float from,
                                   float to) const {
    const float a00 = at(x, z), a10 = at(x + 1, z), a01 = at(x, z + 1), a11 = at(x + 1, z + 1);
    bool first = true, second = true;
    if (within) {
        // The ray's height over each triangle's plane at both ends of the stretch, the ray's
        // position taken in cells from the cell's first corner: the plane is crossed there only
        // where the two differ in sign (or either is within rounding of zero).
        const float ua = w.sx + w.dx * from - float(x), va = w.sz + w.dz * from - float(z);
        const float ub = w.sx + w.dx * to - float(x), vb = w.sz + w.dz * to - float(z);
        const float ya = w.start.y + w.d.y * from, yb = w.start.y + w.d.y * to;
        // The first triangle's plane through (x, z) rising by a10 - a00 along X and a01 - a00
        // along Z; the second's through (x + 1, z + 1) rising by a11 - a01 and a11 - a10.
        const float f1a = ya - a00 - (a10 - a00) * ua - (a01 - a00) * va;
        const float f1b = yb - a00 - (a10 - a00) * ub - (a01 - a00) * vb;
        const float f2a = ya - a11 - (a11 - a01) * (ua - 1) - (a11 - a10) * (va - 1);
        const float f2b = yb - a11 - (a11 - a01) * (ub - 1) - (a11 - a10) * (vb - 1);
        const float pad = w.planePad;
        first = !((f1a > pad && f1b > pad) || (f1a < -pad && f1b < -pad));
        second = !((f2a > pad && f2b > pad) || (f2a < -pad && f2b < -pad));
        if (!first && !second) return;
    }
    // Heights here are from the grid's middle.
    const float h00 = a00 - middle_, h10 = a10 - middle_, h01 = a01 - middle_, h11 = a11 - middle_;
    // Corners as the collider makes them: offset from the centre in cells, then scaled.
    const float x0 = (float(x) - halfWidth_) * cellX_, x1 = (float(x + 1) - halfWidth_) * cellX_;
    const float z0 = (float(z) - halfDepth_) * cellZ_, z1 = (float(z + 1) - halfDepth_) * cellZ_;
    const Vector3 p00{x0, h00, z0}, p10{x1, h10, z0}, p01{x0, h01, z1}, p11{x1, h11, z1};
    if (first) testTriangle(p00, p01, p10, w, best);
    if (second) testTriangle(p10, p01, p11, w, best);
}

}  // namespace hunt
