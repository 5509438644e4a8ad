/*
 * Checks three builders of render content by their results: generated terrain, models composed
 * from named parts, and draw items merged into static batches. Each test feeds in a small input
 * whose counts, positions or colours can mostly be worked out by hand, then compares them with
 * what comes back. The tests are independent of each other except for the shared Log, which the
 * bad-names test silences and drains and so has to switch back on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/content/ModelBuilder.h"
#include "engine/render/content/StaticBatch.h"
#include "engine/render/content/Terrain.h"

namespace hunt {
namespace {

// Seventeen samples make sixteen cells, so a cell is 32 / 16 = 2 units wide. The origin centres
// the grid on x and z and lifts it by 2, so that mixing up grid heights and world heights shows in
// the results.
TerrainSettings small(uint32_t seed) {
    TerrainSettings s;
    s.seed = seed;
    s.resolution = 17;
    s.size = 32;
    s.height = 10;
    s.featureSize = 12;
    s.origin = {-16, 2, -16};
    return s;
}

TEST(Terrain, SameSeedSameGroundOtherSeedOtherGround) {
    Terrain a = Terrain::generate(small(5)), b = Terrain::generate(small(5)),
            c = Terrain::generate(small(6));
    EXPECT_EQ(a.grid.heights, b.grid.heights);
    EXPECT_NE(a.grid.heights, c.grid.heights);
    EXPECT_GT(a.grid.maxHeight - a.grid.minHeight, 1.0f);  // hills, not a flat sheet
    // Grid heights are measured from origin.y, so the limits are 0 and 10 here, not 2 and 12.
    EXPECT_LE(a.grid.maxHeight, 10.0f);
    EXPECT_GE(a.grid.minHeight, 0.0f);
}

TEST(Terrain, MeshSitsOnTheHeightGrid) {
    Terrain t = Terrain::generate(small(9));
    const HeightGrid& g = t.grid;
    ASSERT_EQ(g.columns, 17);
    ASSERT_EQ(t.mesh.vertexCount(), size_t(17 * 17));
    EXPECT_EQ(t.mesh.triangleCount(), size_t(16 * 16 * 2));
    EXPECT_FLOAT_EQ(g.width(), 32);
    for (int z = 0; z < g.rows; z += 5)
        for (int x = 0; x < g.columns; x += 3) {
            // Vertices run row by row with x fastest: sample x = 3, z = 5 is vertex 5 * 17 + 3 =
            // 88.
            Vector3 p = t.mesh.positions[z * g.columns + x];
            EXPECT_NEAR(p.y, g.origin.y + g.at(x, z), 1e-4f);
            EXPECT_NEAR(g.heightAt(p.x, p.z), p.y, 1e-4f);
        }
    // Between samples the height is interpolated; outside the grid it clamps to the edge.
    float mid = g.heightAt(g.origin.x + g.cellSize * 0.5f, g.origin.z);
    EXPECT_NEAR(mid, g.origin.y + (g.at(0, 0) + g.at(1, 0)) / 2, 1e-4f);
    EXPECT_NEAR(g.heightAt(-1000, -1000), g.origin.y + g.at(0, 0), 1e-4f);
    // Upward-facing ground.
    for (const Vector3& n : t.mesh.normals) EXPECT_GT(n.y, 0);
}

TEST(Terrain, ColoursFollowHeight) {
    Terrain t = Terrain::generate(small(3));
    auto bands = Terrain::defaultBands();
    size_t low = 0, high = 0;
    for (size_t i = 0; i < t.mesh.vertexCount(); ++i) {
        if (t.mesh.positions[i].y < t.mesh.positions[low].y) low = i;
        if (t.mesh.positions[i].y > t.mesh.positions[high].y) high = i;
    }
    EXPECT_EQ(t.mesh.colors[low], bands.front().color);
    EXPECT_EQ(t.mesh.colors[high], bands.back().color);
    Color between = Terrain::colorAt({{0, Color::black()}, {1, Color::white()}}, 0.25f);
    EXPECT_NEAR(between.r, 0.25f, 1e-5f);
}

TEST(ModelBuilder, PartsComposeThroughTheirParents) {
    Model m = ModelBuilder("Deer")
                  .part("Body", Primitive::Box, {0, 1, 0}, {}, {2, 1, 1}, Color::red())
                  .part("Head", Primitive::Sphere, {1, 0.5f, 0}, {}, {1, 1, 1}, Color::white(), "Body")
                  .build();
    ASSERT_EQ(m.parts.size(), 2u);
    int head = m.find("Head");
    ASSERT_EQ(head, 1);
    EXPECT_EQ(m.parts[head].parent, 0);
    // The head's offset is scaled by the body's scale, then moved by the body's position.
    Vector3 p = m.partMatrix(head).transformPoint({0, 0, 0});
    // The body's scale turns the offset 1 into x = 2; its height of 1 plus the offset 0.5 gives y
    // = 1.5.
    EXPECT_NEAR(p.x, 2, 1e-5f);
    EXPECT_NEAR(p.y, 1.5f, 1e-5f);
    Mesh merged = m.merged();
    EXPECT_EQ(merged.triangleCount(), m.triangleCount());
    EXPECT_EQ(merged.colors.front(), Color::red());
}

TEST(ModelBuilder, BadNamesAreReportedNotFatal) {
    Log::setQuiet(true);
    // Drops lines logged earlier, so the count below covers this model alone.
    Log::takeRecent();
    Model m = ModelBuilder("Hut")
                  .part("Wall", Primitive::Box, {})
                  .part("Wall", Primitive::Box, {1, 0, 0})
                  .part("Roof", Primitive::Cone, {}, {}, Vector3::one(), Color::white(), "Nope")
                  .build();
    // Comes before the assertions because a failing ASSERT returns at once and would leave the log
    // quiet for later tests.
    Log::setQuiet(false);
    auto lines = Log::takeRecent();
    // One line for the second Wall and one for the unknown parent. No part is dropped: the
    // duplicate ends up with another name and the Roof becomes a root.
    EXPECT_EQ(lines.size(), 2u);
    ASSERT_EQ(m.parts.size(), 3u);
    EXPECT_NE(m.parts[0].name, m.parts[1].name);
    EXPECT_EQ(m.parts[2].parent, -1);
}

TEST(StaticBatch, MergesByMaterialAndKeepsTransparentApart) {
    auto box = MeshFactory::shared(Primitive::Box);
    auto tex = std::make_shared<Texture>();
    std::vector<DrawItem> items;
    for (int i = 0; i < 10; ++i) {
        DrawItem d{box, Matrix4::translation({float(i) * 3, 0, 0}), {}, 0};
        // Colour alone must not split a batch, so these ten differ in nothing else but their
        // place.
        d.material.color = i % 2 ? Color::red() : Color::blue();
        items.push_back(d);
    }
    DrawItem textured{box, Matrix4::identity(), {}, 0};
    textured.material.texture = tex;
    items.push_back(textured);
    DrawItem glass{box, Matrix4::identity(), {}, 0};
    glass.material.transparent = true;
    items.push_back(glass);
    DrawItem otherLayer{box, Matrix4::identity(), {}, 4};
    items.push_back(otherLayer);

    auto out = StaticBatch::build(items);
    ASSERT_EQ(out.size(), 4u);  // plain, textured, transparent, other layer
    size_t vertices = 0;
    for (const DrawItem& d : out) vertices += d.mesh->vertexCount();
    // Thirteen boxes go in, so a lost or doubled one changes the sum.
    EXPECT_EQ(vertices, items.size() * box->vertexCount());
    const DrawItem* plain = nullptr;
    // Found by size, since the order of the batches is not relied on; no other batch holds ten
    // boxes.
    for (const DrawItem& d : out)
        if (d.mesh->vertexCount() == 10 * box->vertexCount()) plain = &d;
    ASSERT_TRUE(plain);
    // The members' red and blue now sit in the vertex colours, so the shared material is white and
    // does not tint them.
    EXPECT_EQ(plain->material.color, Color::white());
    // The last box stands at 9 * 3 = 27 and reaches half a unit further.
    EXPECT_NEAR(plain->mesh->bounds().max.x, 27.5f, 1e-4f);  // baked into world space
    EXPECT_EQ(plain->mesh->colors.front(), Color::blue());

    // A vertex cap and grid cells split the merged meshes.
    std::vector<DrawItem> first10(items.begin(), items.begin() + 10);
    // Cell size 0 leaves only the cap at work: ten boxes at four a mesh give 4, 4 and 2.
    EXPECT_EQ(StaticBatch::build(first10, 0, box->vertexCount() * 4).size(), 3u);
    // Boxes at x = 0 to 12 share the first cell, those at 15 to 27 the second.
    EXPECT_EQ(StaticBatch::build(first10, 15.0f).size(), 2u);

    // Cells beyond what an int holds (a far object, a tiny cell size) clamp to the edge cells,
    // so objects on opposite sides stay apart and nothing converts out of range.
    std::vector<DrawItem> far;
    for (float x : {-3e38f, 3e38f}) far.push_back(DrawItem{box, Matrix4::translation({x, 0, 0}), {}, 0});
    EXPECT_EQ(StaticBatch::build(far, 1.0f).size(), 2u);
}

}  // namespace
}  // namespace hunt
