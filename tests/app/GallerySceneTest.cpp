#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <algorithm>
#include <set>

#include "DemoSceneFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/CubemapAsset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/core/AssetRegistry.h"

namespace hunt::demo {
namespace {

class GallerySceneTest : public DemoSceneFixture {
protected:
    const char* sceneName() const override { return "Gallery"; }
};


// Compared at a quarter of the size, like the demo's picture.
TEST_F(GallerySceneTest, MatchesTheReferencePicture) {
    expectMatchesReference(shot(), "gallery_scene.png");
}

// Eight skinned animals with a skin matrix per bone, cut-out foliage and a cube-map sky.
TEST_F(GallerySceneTest, DrawListHoldsSkinnedAnimalsFoliageAndACubeMapSky) {
    RenderFrame frame;
    SceneFrameBuilder builder;
    builder.build(engine, frame);
    std::set<const Mesh*> skinned;
    int foliage = 0;
    for (const DrawItem& item : frame.items) {
        if (item.skin) {
            skinned.insert(item.mesh.get());
            EXPECT_EQ(item.skin->size(), item.mesh->bindPoses.size());
            EXPECT_NE(item.material.texture, nullptr);
        }
        if (item.material.alphaCutoff > 0) {
            ++foliage;
            EXPECT_TRUE(item.material.doubleSided);
        }
    }
    EXPECT_EQ(skinned.size(), 8u);
    EXPECT_GE(foliage, 8);
    EXPECT_EQ(frame.sky.mode, SkyMode::CubeMap);
    ASSERT_NE(frame.sky.cube, nullptr);
    EXPECT_EQ(frame.sky.cube->size(), 512);
}

// Each environment has its cube-map sky from six faces; the snow's is grey and overcast.
TEST_F(GallerySceneTest, EveryEnvironmentHasASkyAndSnowsIsGrey) {
    for (const char* env : {"Forest", "Desert", "Mountain", "Snow"}) {
        SCOPED_TRACE(env);
        std::string why;
        auto* sky = engine.assets().get<CubemapAsset>(env, &why);
        ASSERT_NE(sky, nullptr) << why;
        EXPECT_GE(sky->size(), 256);
        // Colourfulness of the sky above the horizon (the front face's top half).
        const Bitmap& front = sky->cubeMap()->whole()[4];
        double spread = 0;
        for (int y = 0; y < front.height / 2; ++y)
            for (int x = 0; x < front.width; ++x) {
                const Color32 c = front.pixel(x, y);
                spread += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            }
        spread /= front.width * (front.height / 2);
        if (std::string(env) == "Snow")
            EXPECT_LT(spread, 12);
        else
            EXPECT_GT(spread, 20);  // blue between the clouds
    }
    std::string why;
    EXPECT_EQ(engine.assets().get<CubemapAsset>("NoSuchSky", &why), nullptr);
    EXPECT_NE(why.find("NoSuchSky"), std::string::npos);
}

// The animals walk: the picture changes where they stand and not in the sky above them.
TEST_F(GallerySceneTest, TheAnimalsMoveAndTheSkyHoldsStill) {
    const Bitmap a = shot();
    for (int i = 0; i < 12; ++i) engine.frame(1.f / 60);
    const Bitmap b = shot();
    const Region animals{100, 300, 1180, 440};
    const Region sky{0, 0, 1280, 60};
    EXPECT_GT(meanDifference(a, b, animals), 1.0);
    EXPECT_LT(meanDifference(a, b, sky), 0.2);
}

}  // namespace
}  // namespace hunt::demo
