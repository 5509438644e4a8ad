#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "engine/math/HeightField.h"
#include "engine/render/content/GridLod.h"
#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/Terrain.h"

namespace hunt {
namespace {

Mesh terrainMesh(int resolution) {
    TerrainSettings s;
    static_cast<HeightFieldSettings&>(s) = HeightField::centred(3, 60, resolution, 8);
    return Terrain::generate(s).mesh;
}

// Twice the signed area of a triangle seen from above, in x/z.
float signedArea(const Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 p = m.positions[a], q = m.positions[b], r = m.positions[c];
    return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
}

TEST(GridLodTest, RecognisesOnlyTheQuadGridInEitherWinding) {
    Mesh m = terrainMesh(9);
    EXPECT_EQ(GridLod::detectColumns(m.vertexCount(), m.indices), 9);
    std::vector<uint32_t> turned = m.indices;
    for (size_t i = 0; i < turned.size(); i += 3) std::swap(turned[i + 1], turned[i + 2]);
    EXPECT_EQ(GridLod::detectColumns(m.vertexCount(), turned), 9);

    std::vector<uint32_t> mixed = m.indices;  // one triangle turned the other way
    std::swap(mixed[7], mixed[8]);
    EXPECT_EQ(GridLod::detectColumns(m.vertexCount(), mixed), 0);
    std::vector<uint32_t> shifted = m.indices;
    shifted[20] = shifted[20] + 1;
    EXPECT_EQ(GridLod::detectColumns(m.vertexCount(), shifted), 0);
    EXPECT_EQ(GridLod::detectColumns(m.vertexCount() - 1, m.indices), 0);
    Mesh box = MeshFactory::box({1, 1, 1});
    EXPECT_EQ(GridLod::detectColumns(box.vertexCount(), box.indices), 0);
}

// The chunk's triangles at `level` among chunks at `levels`, each side at its sideLevel.
std::vector<uint32_t> drawnAt(const std::vector<GridLod::Chunk>& chunks, const std::vector<int>& levels, size_t k) {
    const GridLod::Chunk& ch = chunks[k];
    std::array<int, GridLod::kSides> sides{};
    for (int side = 0; side < GridLod::kSides; ++side) {
        const int across = ch.neighbours[side];
        sides[side] = GridLod::sideLevel(ch.taken[levels[k]], across >= 0 ? chunks[across].taken[levels[across]] : -1);
    }
    return ch.indices(levels[k], sides);
}

// Any mix of levels across the chunks gives ground without holes or overlaps: every inner edge
// is met once from each side, the triangles keep the grid's winding and cover its whole area,
// and every index lies within the vertices.
TEST(GridLodTest, EveryMixOfLevelsKeepsTheGroundClosed) {
    struct Case {
        int resolution, chunkQuads;
    };
    // 48 quads in chunks of 16; 22 quads in chunks of 8, 8 and 6 (the last too small for step 4).
    for (Case c : {Case{49, 16}, Case{23, 8}}) {
        SCOPED_TRACE(c.resolution);
        Mesh m = terrainMesh(c.resolution);
        std::vector<GridLod::Chunk> chunks = GridLod::build(m.positions, c.resolution, m.indices, c.chunkQuads);
        const int perSide = (c.resolution - 1 + c.chunkQuads - 1) / c.chunkQuads;
        ASSERT_EQ(chunks.size(), size_t(perSide * perSide));
        const float fullArea = signedArea(m, m.indices[0], m.indices[1], m.indices[2]) *
                               float(m.triangleCount());
        for (int pattern = 0; pattern < 5; ++pattern) {
            SCOPED_TRACE(pattern);
            std::vector<int> levels(chunks.size());
            for (size_t k = 0; k < chunks.size(); ++k)
                levels[k] = pattern < 3 ? pattern : int((k * (pattern == 3 ? 7 : 5) + k / perSide) % GridLod::kLevels);
            std::map<std::pair<uint32_t, uint32_t>, int> edges;
            float area = 0;
            for (size_t k = 0; k < chunks.size(); ++k) {
                const std::vector<uint32_t> idx = drawnAt(chunks, levels, k);
                ASSERT_EQ(idx.size() % 3, 0u);
                for (size_t i = 0; i < idx.size(); i += 3) {
                    for (int j = 0; j < 3; ++j) {
                        ASSERT_LT(idx[i + j], m.vertexCount());
                        ++edges[{idx[i + j], idx[i + (j + 1) % 3]}];
                    }
                    const float a = signedArea(m, idx[i], idx[i + 1], idx[i + 2]);
                    ASSERT_GT(a * fullArea, 0) << "triangle turned or flat";
                    area += a;
                }
            }
            EXPECT_NEAR(area, fullArea, std::abs(fullArea) * 1e-4f);
            // Only the grid's outline is open: an edge met from one side only runs along it.
            const uint32_t last = uint32_t(c.resolution - 1);
            auto alongOutline = [&](uint32_t a, uint32_t b) {
                const uint32_t ax = a % c.resolution, az = a / c.resolution, bx = b % c.resolution,
                               bz = b / c.resolution;
                return (ax == bx && (ax == 0 || ax == last)) || (az == bz && (az == 0 || az == last));
            };
            float outline = 0;
            for (const auto& [e, count] : edges) {
                EXPECT_EQ(count, 1) << e.first << "-" << e.second;
                if (edges.count({e.second, e.first})) continue;
                EXPECT_TRUE(alongOutline(e.first, e.second)) << e.first << "-" << e.second << " is open";
                const Vector3 d = m.positions[e.first] - m.positions[e.second];
                outline += std::abs(d.x) + std::abs(d.z);  // each runs along x or z
            }
            const float side = std::abs(m.positions[last].x - m.positions[0].x);
            EXPECT_NEAR(outline, 4 * side, side * 1e-4f) << "the outline is open all round";
        }
    }
}

TEST(GridLodTest, FarChunksDrawFewerTrianglesAndNearOnesAll) {
    Mesh m = terrainMesh(49);
    std::vector<GridLod::Chunk> chunks = GridLod::build(m.positions, 49, m.indices, 16);
    size_t levels[GridLod::kLevels] = {};
    for (int k = 0; k < GridLod::kLevels; ++k) {
        const std::vector<int> all(chunks.size(), k);
        for (size_t c = 0; c < chunks.size(); ++c) levels[k] += drawnAt(chunks, all, c).size();
    }
    EXPECT_EQ(levels[0], m.indices.size());
    // Among chunks of its own level a chunk is plain quads: 16 at step 4, 32 triangles; with a
    // finer side it is 4 inner quads and 12 fans.
    EXPECT_EQ(levels[2], chunks.size() * 32 * 3);
    std::vector<int> finerAround(chunks.size(), 2);
    finerAround[1] = 0;
    EXPECT_GT(drawnAt(chunks, finerAround, 0).size(), 32u * 3);
    EXPECT_LT(levels[1], levels[0] / 2);

    // The finer of two sides wins; a side at the grid's edge takes its chunk's own.
    EXPECT_EQ(GridLod::sideLevel(2, 0), 0);
    EXPECT_EQ(GridLod::sideLevel(1, 2), 1);
    EXPECT_EQ(GridLod::sideLevel(2, -1), 2);

    EXPECT_EQ(GridLod::levelFor(0, 2), 0);
    int last = 0;
    for (float d = 0; d < 1000; d += 10) {
        const int level = GridLod::levelFor(d, 2);
        EXPECT_GE(level, last);
        last = level;
    }
    EXPECT_EQ(last, GridLod::kLevels - 1);
}

}  // namespace
}  // namespace hunt
