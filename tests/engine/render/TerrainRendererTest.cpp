#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "engine/math/HeightField.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/TerrainRenderer.h"

namespace hunt {
namespace {

class TerrainRendererTest : public ComponentFixture {
protected:
    TerrainRenderer* loadGround() {
        if (!load("terrain_scene.json")) return nullptr;
        GameObject* g = engine.find("Ground");
        return g ? g->getComponent<TerrainRenderer>() : nullptr;
    }
};

// Physics builds its heightfield from the same settings through HeightField alone: the grids
// must agree sample for sample.
TEST_F(TerrainRendererTest, SceneFileGroundMatchesTheSharedHeightField) {
    TerrainRenderer* t = loadGround();
    ASSERT_NE(t, nullptr);
    HeightFieldSettings s = HeightField::centred(4, 64, 33, 12);
    s.featureSize = 20;
    HeightGrid shared = HeightField::generate(s);
    EXPECT_EQ(t->grid().heights, shared.heights);
    EXPECT_EQ(t->grid().columns, 33);
    EXPECT_FLOAT_EQ(t->grid().origin.x, -32);
    EXPECT_GT(shared.maxHeight - shared.minHeight, 1.0f);

    // The bands are sorted by height: the lowest vertex black, the highest white.
    const Mesh& m = *t->drawnMesh()->mesh();
    size_t low = 0, high = 0;
    for (size_t i = 0; i < m.vertexCount(); ++i) {
        if (m.positions[i].y < m.positions[low].y) low = i;
        if (m.positions[i].y > m.positions[high].y) high = i;
    }
    EXPECT_EQ(m.colors[low], Color::black());
    EXPECT_EQ(m.colors[high], Color::white());
}

TEST_F(TerrainRendererTest, HeightAtFollowsTheObjectAndTheDrawnSurface) {
    TerrainRenderer* t = loadGround();
    ASSERT_NE(t, nullptr);
    const HeightGrid& g = t->grid();
    const Mesh& m = *t->drawnMesh()->mesh();
    // Mesh vertices are local; the object stands at (10, 3, -5).
    for (size_t i = 0; i < m.vertexCount(); i += 97) {
        Vector3 p = m.positions[i];
        EXPECT_NEAR(t->heightAt(p.x + 10, p.z - 5), p.y + 3, 1e-4f) << i;
    }
    // Outside the square the height is the edge's.
    EXPECT_NEAR(t->heightAt(-1000, -1000), 3 + g.at(0, 0), 1e-4f);

    // Moving the object moves the ground without a rebuild.
    float before = t->heightAt(12, -4);
    t->transform()->setPosition({10, 5, -5});
    EXPECT_NEAR(t->heightAt(12, -4), before + 2, 1e-4f);
}

TEST_F(TerrainRendererTest, ChangedFieldsRebuildBeforeTheNextUse) {
    TerrainRenderer* t = loadGround();
    ASSERT_NE(t, nullptr);
    std::vector<float> first = t->grid().heights;
    t->seed = 5;
    EXPECT_NE(t->grid().heights, first);
    t->resolution = 17;
    EXPECT_EQ(t->drawnMesh()->mesh()->vertexCount(), size_t(17 * 17));

    // Values a scene file could get wrong are kept within bounds.
    struct Case { int resolution; float size; int columns; float width; };
    for (Case c : {Case{1, 10, 2, 10}, Case{-5, 10, 2, 10}, Case{3, 0, 3, 1},
                   Case{1 << 20, 4, TerrainRenderer::kMaxResolution, 4}}) {
        t->resolution = c.resolution;
        t->size = c.size;
        EXPECT_EQ(t->grid().columns, c.columns) << c.resolution;
        EXPECT_NEAR(t->grid().width(), c.width, 1e-3f) << c.resolution;
    }
}

TEST_F(TerrainRendererTest, DrawnAsOneItemWithItsMaterial) {
    TerrainRenderer* t = loadGround();
    ASSERT_NE(t, nullptr);
    Material* grass = static_cast<Material*>(
        engine.assets().add(std::make_unique<Material>("GroundTest")));
    grass->color = Color::red();
    t->setSharedMaterial(grass);
    make<Camera>("Eye");
    RenderFrame frame;
    SceneFrameBuilder().build(engine, frame);
    ASSERT_EQ(frame.items.size(), 1u);
    EXPECT_EQ(frame.items[0].mesh->triangleCount(), size_t(32 * 32 * 2));
    EXPECT_EQ(frame.items[0].material.color, Color::red());
    EXPECT_FLOAT_EQ(frame.items[0].model.transformPoint({0, 0, 0}).x, 10);
}

}  // namespace
}  // namespace hunt
