#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

// Rays against a height grid without a physics library: the grid's cells carry a min/max pyramid
// (each level halves the cells along both axes); a ray walks it from its start, skipping every
// block it passes wholly above or below, and only the cells it enters with the surface in reach
// are tested, two triangles each, split along the same diagonal as the heightfield collider
// (from sample (x + 1, z) to (x, z + 1)), with the same inclusive edge tolerance.
//
// The grid's frame is the collider's: centred on the grid and half way between its lowest and
// highest sample, so sample (x, z) sits at ((x - (columns - 1) / 2) * cellX,
// heights[z * columns + x] - (min + max) / 2, (z - (rows - 1) / 2) * cellZ). The triangle test does
// its arithmetic in the collider's order, so that a ray meeting an edge shared by two triangles
// reports the same one of them.
class TerrainRayGrid {
public:
    TerrainRayGrid() = default;
    // At least 2 x 2 samples; `heights` row by row, `columns` per row. Anything less: no grid.
    TerrainRayGrid(int columns, int rows, float cellX, float cellZ, std::vector<float> heights);

    struct Hit {
        float fraction = 1;  // of the segment from `from` to `to`
        Vector3 normal;      // unit, on the side the ray comes from
    };
    // The nearest crossing of the segment with the surface at a fraction below `upTo`, if any.
    // Points are in the grid's frame (the collider's local frame).
    bool cast(Vector3 from, Vector3 to, float upTo, Hit& hit) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool empty() const { return levels_.empty(); }

private:
    struct Range {
        float lo, hi;
    };
    struct Level {
        int width = 0, depth = 0;  // blocks along X and Z
        size_t first = 0;          // its first block in ranges_
    };
    struct Walk;

    float at(int x, int z) const { return heights_[static_cast<size_t>(z) * columns_ + x]; }
    void testCell(int x, int z, float t0, float t1, const Walk& w, Hit& best) const;
    // Both triangles of a cell; with `within`, only those whose planes the ray crosses over the
    // stretch `from`..`to` of the segment (fractions).
    void testTriangles(int x, int z, const Walk& w, Hit& best, bool within, float from, float to) const;
    // One triangle, its corners in the collider's order.
    static inline void testTriangle(Vector3 v0, Vector3 v1, Vector3 v2, const Walk& w, Hit& best);
    bool entersCell(int x, int z, const Walk& w) const;
    void walk(float t0, float t1, const Walk& w, Hit& best) const;

    int columns_ = 0, rows_ = 0;
    float cellX_ = 1, cellZ_ = 1;
    float halfWidth_ = 0, halfDepth_ = 0;  // (columns - 1) / 2 and (rows - 1) / 2
    float middle_ = 0;                     // half way between the lowest and highest sample
    float reach_ = 0;  // how far past its cell (in metres, across) a ray may still meet a triangle
    float steepest_ = 0;  // the largest height range of a cell
    float highest_ = 0;   // the largest height from zero
    std::vector<float> heights_;
    std::vector<Level> levels_;  // [0]: one block per cell; last: one block for the whole grid
    std::vector<Range> ranges_;  // every level's blocks row by row, the finest level first
};

}  // namespace hunt
