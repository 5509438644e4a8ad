/*
 * Checks that a root object can merge the static meshes below it into a few draw items without
 * changing what is drawn. Setup builds a forest from separate trunk and crown parts; the root
 * merges them during engine.frame(), and build() then collects the resulting items into a frame.
 * Comparing triangle totals shows whether merging lost or doubled geometry, while item counts show
 * how far it went.
 */
#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/StaticBatchRoot.h"

namespace hunt {
namespace {

size_t triangles(const RenderFrame& f) {
    size_t n = 0;
    for (const DrawItem& i : f.items) n += i.mesh->triangleCount();
    return n;
}

// A forest of 100 two-part trees (trunk and crown, two materials) under one root.
class DemoStaticBatchTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        bark = addMaterial("TestBark", Color{0.4f, 0.3f, 0.2f, 1});
        leaves = addMaterial("TestLeaves", Color{0.1f, 0.5f, 0.1f, 1});
        // A frame with no camera contains no items, so the tests need this one.
        make<Camera>("Eye", {0, 2, -80});
        root = make<StaticBatchRoot>("Forest");
        // Zero turns the split into cells off, so the forest can merge as a whole.
        root->cellSize = 0;
        for (int i = 0; i < 100; ++i) {
            GameObject* tree = engine.createObject("Tree" + std::to_string(i), root->transform());
            // Lays out a 10 x 10 grid with 6 m spacing: tree 42 stands at x = 12, z = 24, and the
            // far corner at x = 54, z = 54.
            tree->transform()->setPosition({float(i % 10) * 6, 0, float(i / 10) * 6});
            part(tree, "Trunk", "Cylinder", bark, {0, 1.5f, 0});
            part(tree, "Crown", "Cone", leaves, {0, 5, 0});
        }
    }
    Material* addMaterial(const std::string& name, Color c) {
        auto m = std::make_unique<Material>(name);
        m->color = c;
        // The asset store takes ownership and returns a base pointer, hence the cast; the raw
        // pointer is valid while the store keeps the material.
        return static_cast<Material*>(engine.assets().add(std::move(m)));
    }
    void part(GameObject* tree, const std::string& name, const std::string& mesh, Material* mat,
              Vector3 at) {
        GameObject* o = engine.createObject(name, tree->transform());
        o->transform()->setLocalPosition(at);
        o->addComponent<MeshFilter>()->setMesh(engine.assets().get<MeshAsset>(mesh));
        o->addComponent<MeshRenderer>()->setSharedMaterial(mat);
    }
    RenderFrame build() {
        RenderFrame f;
        builder.build(engine, f);
        return f;
    }

    Material* bark = nullptr;
    Material* leaves = nullptr;
    StaticBatchRoot* root = nullptr;
    SceneFrameBuilder builder;
};

TEST_F(DemoStaticBatchTest, HundredTreesDrawInFewItemsWithTheSameTriangles) {
    RenderFrame loose = build();  // before the first frame nothing is merged yet
    ASSERT_EQ(loose.items.size(), 200u);
    engine.frame(1.f / 60);
    ASSERT_TRUE(root->isBuilt());
    RenderFrame merged = build();
    EXPECT_LE(merged.items.size(), 2u);
    EXPECT_EQ(triangles(merged), triangles(loose));
    // Colours are baked into the vertices, so both materials' colours are still there.
    bool sawBark = false, sawLeaves = false;
    for (const DrawItem& i : merged.items)
        for (const Color& c : i.mesh->colors) {
            sawBark |= c == bark->color;
            sawLeaves |= c == leaves->color;
        }
    EXPECT_TRUE(sawBark);
    EXPECT_TRUE(sawLeaves);
    // The trees are still there to find.
    EXPECT_NE(engine.find("Forest/Tree42/Crown"), nullptr);
    EXPECT_EQ(root->memberCount(), 200u);
}

TEST_F(DemoStaticBatchTest, CellsKeepBatchesSmallEnoughToCull) {
    root->cellSize = 20;  // the forest spans 54 m: 3 x 3 cells
    engine.frame(1.f / 60);
    RenderFrame f = build();
    EXPECT_GT(f.items.size(), 2u);
    // Nine cells with at most two batches in each give the limit of 18.
    EXPECT_LE(f.items.size(), 18u);
}

TEST_F(DemoStaticBatchTest, MembersThatComeOrGoChangeTheBatch) {
    engine.frame(1.f / 60);
    const size_t all = triangles(build());
    GameObject* crownObject = engine.find("Forest/Tree0/Crown");
    ASSERT_NE(crownObject, nullptr);
    const size_t crown = crownObject->getComponent<MeshFilter>()->mesh()->mesh()->triangleCount();

    // No engine.frame() runs between these steps: a member's active state has to show in the very
    // next build().
    crownObject->setActive(false);
    EXPECT_EQ(triangles(build()), all - crown);
    crownObject->setActive(true);
    EXPECT_EQ(triangles(build()), all);

    engine.destroy(engine.find("Forest/Tree1"));
    // Lets the destruction and the change to the batch take effect before the next build.
    engine.frame(1.f / 60);
    RenderFrame f = build();
    EXPECT_LE(f.items.size(), 2u);
    // Tree1 loses both trunk and crown, so the total falls below what hiding a single crown left.
    EXPECT_LT(triangles(f), all - crown);

    // Without the root's batching, the members draw one by one again.
    root->setEnabled(false);
    // 99 remaining trees with two parts each.
    EXPECT_EQ(build().items.size(), 198u);
}

TEST_F(DemoStaticBatchTest, ItemsOnLayersNoCameraSeesAreLeftOut) {
    engine.find("Eye")->getComponent<Camera>()->setCullingMask(~(1u << 9));
    GameObject* trunk = engine.find("Forest/Tree3/Trunk");
    ASSERT_NE(trunk, nullptr);
    trunk->setLayer(9);
    const size_t seen = triangles(build());  // one by one, the hidden trunk already left out
    engine.frame(1.f / 60);
    RenderFrame f = build();
    for (const DrawItem& i : f.items) EXPECT_NE(i.layer, 9);
    // Plain materials that differ only in colour share one batch.
    EXPECT_EQ(f.items.size(), 1u);
    EXPECT_EQ(triangles(f), seen);
    trunk->setLayer(0);
    // The trunk is back on a visible layer, and rebuild() gathers the members again, so its
    // triangles join the batch without another engine.frame().
    root->rebuild();
    EXPECT_EQ(triangles(build()),
              seen + trunk->getComponent<MeshFilter>()->mesh()->mesh()->triangleCount());
}

}  // namespace
}  // namespace hunt
