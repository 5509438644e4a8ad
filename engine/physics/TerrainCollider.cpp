/*
 * Holds a height grid, given directly or generated from a seed in awake(), and turns it into a
 * heightfield shape or answers height lookups from it. The shape key carries a revision number
 * instead of the heights, and setHeights() raises it on every call. Both readers compare the
 * number of heights with the grid's size before indexing, and a mismatch gives flat ground.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/HeightField.h"

namespace hunt {

void TerrainSeed::describe(TypeBuilder<TerrainSeed>& t) {
    t.field("enabled", &TerrainSeed::enabled)
        .field("seed", &TerrainSeed::seed)
        .field("size", &TerrainSeed::size)
        .field("resolution", &TerrainSeed::resolution)
        .field("heightScale", &TerrainSeed::heightScale)
        .field("featureSize", &TerrainSeed::featureSize)
        .field("octaves", &TerrainSeed::octaves)
        .field("basinRadius", &TerrainSeed::basinRadius)
        .field("rimWidth", &TerrainSeed::rimWidth)
        .field("rimHeight", &TerrainSeed::rimHeight)
        .field("floorFlatness", &TerrainSeed::floorFlatness)
        .field("lakeX", &TerrainSeed::lakeX)
        .field("lakeZ", &TerrainSeed::lakeZ)
        .field("lakeRadius", &TerrainSeed::lakeRadius)
        .field("lakeDepth", &TerrainSeed::lakeDepth);
}

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t) {
    t.inherit<Collider>()
        .field("columns", &TerrainCollider::columns)
        .field("rows", &TerrainCollider::rows)
        .field("cellSize", &TerrainCollider::cellSize)
        .field("heights", &TerrainCollider::heights)
        .field("generated", &TerrainCollider::generated);
}

// With the seed enabled, the generated grid replaces the collider's own centre, size and heights.
// A size of 0 or less becomes 1, and resolution is held to 2 to 1025.
void TerrainCollider::awake() {
    if (!generated.enabled) return;
    const TerrainSeed& g = generated;
    HeightFieldSettings s = HeightField::centred(static_cast<uint32_t>(g.seed), g.size > 0 ? g.size : 1,
                                                 std::clamp(g.resolution, 2, 1025), g.heightScale);
    s.featureSize = g.featureSize;
    s.octaves = g.octaves;
    s.shape = {g.basinRadius, g.rimWidth, g.rimHeight, g.floorFlatness, g.lakeX, g.lakeZ, g.lakeRadius, g.lakeDepth};
    // The same grid the ground's drawing makes from these values, made once for both.
    gridSource_ = HeightField::shared(s);
    const HeightGrid& grid = *gridSource_;
    center = grid.origin;
    // The shared grid is const, so its heights are copied into this collider and later edits here
    // do not reach other holders.
    setHeights(grid.columns, grid.rows, grid.cellSize, grid.heights);
}

void TerrainCollider::setHeights(int c, int r, float cell, std::vector<float> h) {
    columns = c;
    rows = r;
    cellSize = cell;
    heights = std::move(h);
    ++revision_;
}

ShapeDesc TerrainCollider::makeShape(Vector3 scale) const {
    const int c = std::max(columns, 2), r = std::max(rows, 2);
    std::vector<float> h(size_t(c) * size_t(r), 0.f);
    // On a mismatch the zeros stay. Height takes the Y scale here, while X and Z scale go into the
    // cell spacing below.
    if (heights.size() == h.size())
        for (size_t i = 0; i < h.size(); ++i) h[i] = heights[i] * scale.y;
    const float cell = cellSize > 0 ? cellSize : 1.f;
    ShapeDesc s = ShapeDesc::heightfield(c, r, cell * scale.x, cell * scale.z, std::move(h));
    s.center = Vector3::scale(center, scale);
    return s;
}

// Writing to `heights` directly without changing their count leaves this key as it was; going
// through setHeights() changes it.
void TerrainCollider::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {float(revision_), float(columns), float(rows), cellSize, float(heights.size()), center.x,
                           center.y, center.z});
}

float TerrainCollider::sampleHeight(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 origin = t->position() + center;
    const Vector3 s = t->lossyScale();
    const float cx = cellSize * s.x, cz = cellSize * s.z;
    // Also keeps the divisions below from meeting a zero or negative cell size.
    if (columns < 2 || rows < 2 || heights.size() != size_t(columns) * size_t(rows) || cx <= 0 || cz <= 0)
        return origin.y;
    // Points beyond the border are clamped, so they get the height of the nearest edge.
    const float fx = std::clamp((world.x - origin.x) / cx, 0.f, float(columns - 1));
    const float fz = std::clamp((world.z - origin.z) / cz, 0.f, float(rows - 1));
    // Stops one short of the last sample so that x0 + 1 and z0 + 1 stay inside: with 5 columns and
    // fx = 4, x0 is 3 and u is 1, which gives exactly the last column.
    const int x0 = std::min(int(fx), columns - 2), z0 = std::min(int(fz), rows - 2);
    const float u = fx - x0, v = fz - z0;
    auto at = [&](int x, int z) { return heights[size_t(z) * columns + x]; };
    const float h = (at(x0, z0) * (1 - u) + at(x0 + 1, z0) * u) * (1 - v) +
                    (at(x0, z0 + 1) * (1 - u) + at(x0 + 1, z0 + 1) * u) * v;
    return origin.y + h * s.y;
}

}  // namespace hunt
