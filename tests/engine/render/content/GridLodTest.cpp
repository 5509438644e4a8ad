#include <gtest/gtest.h>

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
        for (int pattern = 0; pattern < 4; ++pattern) {
            SCOPED_TRACE(pattern);
            std::map<std::pair<uint32_t, uint32_t>, int> edges;
            float area = 0;
            for (size_t k = 0; k < chunks.size(); ++k) {
                const int level = pattern < 3 ? pattern : int(k * 7 % GridLod::kLevels);
                const std::vector<uint32_t>& idx = chunks[k].levels[level];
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
            int open = 0;
            for (const auto& [e, count] : edges) {
                EXPECT_EQ(count, 1) << e.first << "-" << e.second;
                if (!edges.count({e.second, e.first})) ++open;
            }
            EXPECT_EQ(open, 4 * (c.resolution - 1)) << "only the outline of the grid is open";
        }
    }
}

TEST(GridLodTest, FarChunksDrawFewerTrianglesAndNearOnesAll) {
    Mesh m = terrainMesh(49);
    std::vector<GridLod::Chunk> chunks = GridLod::build(m.positions, 49, m.indices, 16);
    size_t levels[GridLod::kLevels] = {};
    for (const GridLod::Chunk& ch : chunks)
        for (int k = 0; k < GridLod::kLevels; ++k) levels[k] += ch.levels[k].size();
    EXPECT_EQ(levels[0], m.indices.size());
    EXPECT_LT(levels[1], levels[0] / 2);
    EXPECT_LT(levels[2], levels[1] / 2);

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
