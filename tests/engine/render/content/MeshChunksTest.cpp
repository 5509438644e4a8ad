/*
 * Checks that cutting a mesh into chunks reorders its triangles without losing, doubling or
 * turning one. The cut rewrites the index list it is given, so each test passes a copy and keeps
 * the mesh's own indices to compare with. Both sides are brought to one sorted form first, since
 * chunks may hold the triangles in another order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/math/HeightField.h"
#include "engine/render/content/MeshChunks.h"
#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/Terrain.h"

namespace hunt {
namespace {

using Triangle = std::array<uint32_t, 3>;

// Triangles with their corners turned so the smallest index leads (winding kept), sorted.
std::vector<Triangle> triangles(const std::vector<uint32_t>& idx, size_t first, size_t count) {
    std::vector<Triangle> out;
    for (size_t i = first; i + 3 <= first + count; i += 3) {
        Triangle t{idx[i], idx[i + 1], idx[i + 2]};
        // Turning keeps the winding while a swap would not: 5, 2, 9 becomes 2, 9, 5. A flipped
        // triangle therefore still compares as different.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        out.push_back(t);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every triangle of the mesh lies in exactly one chunk's full-detail run, inside that chunk's
// sphere, and the runs cover the reordered index list without gaps.
void expectPartition(const Mesh& m, const std::vector<uint32_t>& idx, const std::vector<MeshChunk>& chunks) {
    std::vector<Triangle> seen;
    for (const MeshChunk& ch : chunks) {
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_GE(ch.firstIndex, 0);
        ASSERT_LE(size_t(ch.firstIndex + ch.indexCount), idx.size());
        for (int32_t i = ch.firstIndex; i < ch.firstIndex + ch.indexCount; ++i)
            EXPECT_LE((m.positions[idx[size_t(i)]] - ch.centre).magnitude(), ch.radius + 1e-4f);
        auto part = triangles(idx, size_t(ch.firstIndex), size_t(ch.indexCount));
        seen.insert(seen.end(), part.begin(), part.end());
    }
    std::sort(seen.begin(), seen.end());
    // Duplicates stay in the sorted lists, so a triangle held by two chunks fails just as a
    // missing one does.
    EXPECT_EQ(seen, triangles(m.indices, 0, m.indices.size()));
}

TEST(MeshChunksTest, SmallMeshesStayWhole) {
    Mesh box = MeshFactory::box({1, 1, 1});
    std::vector<uint32_t> idx = box.indices;
    // A column count of 0 marks the mesh as no grid, the same value detectColumns gives for one.
    EXPECT_TRUE(MeshChunks::cut(box.positions, 0, idx).empty());
    EXPECT_EQ(idx, box.indices);
}

TEST(MeshChunksTest, ALargeMeshIsCutIntoCellsThatHoldEachTriangleOnce) {
    Mesh sphere = MeshFactory::sphere(5, 96, 48);
    // Guards the premise: a sphere at or under the limit would not test the cutting.
    ASSERT_GT(sphere.triangleCount(), MeshChunks::kChunkTriangles);
    std::vector<uint32_t> idx = sphere.indices;
    const auto chunks = MeshChunks::cut(sphere.positions, 0, idx);
    EXPECT_GT(chunks.size(), 1u);
    expectPartition(sphere, idx, chunks);
}

TEST(MeshChunksTest, AGridIsCutIntoSquaresWithCoarserLevels) {
    TerrainSettings s;
    // Assigns only the height field part of the settings; the other terrain settings keep their
    // defaults.
    static_cast<HeightFieldSettings&>(s) = HeightField::centred(5, 200, 97, 12);
    const Mesh ground = Terrain::generate(s).mesh;
    const int columns = GridLod::detectColumns(ground.vertexCount(), ground.indices);
    ASSERT_EQ(columns, 97);
    std::vector<uint32_t> idx = ground.indices;
    const auto chunks = MeshChunks::cut(ground.positions, columns, idx);
    ASSERT_GT(chunks.size(), 1u);
    expectPartition(ground, idx, chunks);
    for (const MeshChunk& ch : chunks) {
        // Level 0 is the full-detail run itself, so it starts at the same index.
        EXPECT_EQ(ch.levelFirst[0], ch.firstIndex);
        EXPECT_LT(ch.levelCount[GridLod::kLevels - 1], ch.levelCount[0]);  // far away, fewer triangles
        // Coarser levels index into the same list, so the last one must end within it too.
        EXPECT_LE(size_t(ch.levelFirst[GridLod::kLevels - 1] + ch.levelCount[GridLod::kLevels - 1]), idx.size());
    }
}

}  // namespace
}  // namespace hunt
