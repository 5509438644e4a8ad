#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "DemoSceneFixture.h"
#include "engine/render/ColorTint.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/StaticBatchRoot.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hunt::demo {
namespace {


Region regionOf(const RectTransform& r) {
    const Rect& s = r.screenRect();
    return {int(s.xMin()), int(s.yMin()), int(s.xMax()), int(s.yMax())};
}

using DemoSceneTest = DemoSceneFixture;

// Compared at a quarter of the size: software rasterisers differ at single edge pixels, and the
// reference stays small.
TEST_F(DemoSceneTest, MatchesTheReferencePicture) {
    expectMatchesReference(shot(), "demo_scene.png");
}

// What the scene file names arrives in the draw list: textured ground, a see-through lake, a
// gradient sky, fog, and the scenery merged into few items.
TEST_F(DemoSceneTest, DrawListHoldsTheNamedContent) {
    RenderFrame list;
    SceneFrameBuilder().build(engine, list);
    EXPECT_EQ(list.sky.mode, SkyMode::Gradient);
    EXPECT_TRUE(list.fog.enabled);
    size_t transparent = 0, textured = 0, triangles = 0;
    for (const DrawItem& i : list.items) {
        transparent += i.material.transparent;
        textured += i.material.texture != nullptr;
        triangles += i.mesh->triangleCount();
    }
    EXPECT_GE(transparent, 1u);
    EXPECT_GE(textured, 4u);
    EXPECT_GT(triangles, 50000u);

    // 280 imported pines and 18 boulders, one mesh each, merged into few items.
    auto* scenery = engine.find("Scenery")->getComponent<StaticBatchRoot>();
    ASSERT_TRUE(scenery->isBuilt());
    EXPECT_GT(scenery->memberCount(), 290u);
    EXPECT_LT(list.items.size(), scenery->memberCount() / 3);

    // Animals stand on the ground.
    auto* ground = engine.find("Terrain")->getComponent<TerrainRenderer>();
    for (Transform* animal : engine.find("Animals")->transform()->children()) {
        const Vector3 p = animal->position();
        EXPECT_NEAR(p.y, ground->heightAt(p.x, p.z), 0.05f) << animal->gameObject()->name();
    }
}

TEST_F(DemoSceneTest, FogTintAndFillVisiblyChangeThePicture) {
    GameObject* camera = engine.find("Main Camera");
    GameObject* fill = engine.find("Canvas/StaminaBar/Fill");
    ASSERT_TRUE(camera && fill);
    Image* bar = fill->getComponent<Image>();
    RenderSettings::Values& settings = RenderSystem::of(engine).settings();
    const Bitmap base = shot();
    ASSERT_FALSE(base.empty());
    const Region whole{0, 0, base.width, base.height};
    const Region horizon{0, base.height * 3 / 8, base.width, base.height / 2};  // far hills
    const Region barRegion = regionOf(*fill->getComponent<RectTransform>());
    ASSERT_GT(barRegion.x1 - barRegion.x0, 100);

    struct Case {
        const char* what;
        std::function<void()> apply, undo;
        Region region;
        double atLeast;          // mean change inside the region
        double changedAtMost;    // fraction of the picture allowed to change
    };
    const Case cases[] = {
        {"fog off", [&] { settings.fog = false; }, [&] { settings.fog = true; }, horizon, 10, 1},
        {"red tint",
         [&] { camera->addComponent<ColorTint>()->color = Color{1, 0.4f, 0.4f, 1}; },
         [&] { engine.destroyImmediate(camera->getComponent<ColorTint>()); }, whole, 25, 1},
        {"fill 0.2", [&] { bar->setFillAmount(0.2f); }, [&] { bar->setFillAmount(0.7f); },
         barRegion, 20, 0.01},
    };
    for (const Case& c : cases) {
        c.apply();
        const Bitmap changed = shot();
        EXPECT_GT(meanDifference(base, changed, c.region), c.atLeast) << c.what;
        EXPECT_LE(changedFraction(base, changed, 8), c.changedAtMost) << c.what;
        c.undo();
        EXPECT_LT(meanDifference(base, shot()), 0.5) << c.what << " undone";
    }
}

}  // namespace
}  // namespace hunt::demo
