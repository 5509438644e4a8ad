/*
 * Checks that building simplified levels for a sphere leaves the full index list untouched at the
 * front of the array, and that each level shrinks while keeping the full mesh's boundary edges.
 * Every level is a range into that one shared array, so the test walks them in order, carrying the
 * last count and error along. A second test gives the level choice a hand-made error list.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/MeshLod.h"

namespace hunt {
namespace {

// Edges used by one triangle only, by vertex pair: the mesh's open edges and seams.
std::set<std::pair<uint32_t, uint32_t>> openEdges(const uint32_t* idx, size_t count) {
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (size_t t = 0; t + 2 < count; t += 3)
        for (int e = 0; e < 3; ++e) {
            uint32_t a = idx[t + e], b = idx[t + (e + 1) % 3];
            // The smaller index goes first because neighbouring triangles normally run along a
            // shared edge in opposite directions: 3-7 and 7-3 must count as one edge.
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    std::set<std::pair<uint32_t, uint32_t>> open;
    for (const auto& [edge, n] : uses)
        if (n == 1) open.insert(edge);
    return open;
}

TEST(MeshLod, LevelsHalveTheTrianglesKeepTheSeamsAndStayCloseToTheMesh) {
    Mesh sphere = MeshFactory::sphere(0.5f, 24, 16);  // 720 triangles with a texture seam
    std::vector<uint32_t> indices = sphere.indices;
    const size_t full = indices.size();
    const auto levels = MeshLod::build(sphere.positions, indices);
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + full), sphere.indices);
    const auto seams = openEdges(indices.data(), full);
    EXPECT_FALSE(seams.empty());
    size_t previous = full;
    float previousError = 0;
    for (const MeshLodLevel& l : levels) {
        ASSERT_LE(l.firstIndex + l.indexCount, indices.size());
        EXPECT_EQ(l.indexCount % 3, 0u);
        // From the sphere's 2160 indices the first level may keep at most 1728.
        EXPECT_LE(l.indexCount * 5, previous * 4) << "each level saves at least a fifth";
        EXPECT_GE(l.error, previousError);
        EXPECT_LE(l.error, 0.1f * 1.0f + 1e-4f) << "within a tenth of the mesh's size";
        for (uint32_t i = l.firstIndex; i < l.firstIndex + l.indexCount; ++i)
            EXPECT_LT(indices[i], sphere.positions.size());
        EXPECT_EQ(openEdges(indices.data() + l.firstIndex, l.indexCount), seams) << "no crack opens";
        previous = l.indexCount;
        previousError = l.error;
    }

    Mesh box = MeshFactory::box();  // a dozen triangles: nothing to save
    std::vector<uint32_t> few = box.indices;
    EXPECT_TRUE(MeshLod::build(box.positions, few).empty());
    EXPECT_EQ(few, box.indices);
}

TEST(MeshLod, TheCoarsestLevelUnderThePixelBudgetIsDrawn) {
    const std::vector<MeshLodLevel> levels = {{0, 0, 0.001f}, {0, 0, 0.01f}, {0, 0, 0.05f}};
    struct Case { float pixelsPerUnit; int level; };
    // Error times pixels per unit is the error on screen: at 700 the entries come to 0.7, 7 and 35
    // pixels, and only the first is small enough. Result 0 stands for the full mesh, so that first
    // entry is answered as 1.
    for (const Case c : {Case{2000, 0}, Case{700, 1}, Case{70, 2}, Case{10, 3}, Case{0, 3}})
        EXPECT_EQ(MeshLod::levelFor(levels, c.pixelsPerUnit), c.level) << c.pixelsPerUnit;
    EXPECT_EQ(MeshLod::levelFor({}, 1), 0);
}

}  // namespace
}  // namespace hunt
