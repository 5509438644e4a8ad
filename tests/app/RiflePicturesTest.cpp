// The rifle as the player sees it in the hunting scene, drawn offscreen: at rest, through the scope
// at each zoom step and in the middle of working the bolt. The pictures are written beside the
// test's run (rifle_pictures/) for a person to look at; the checks here are what must hold.
#include <filesystem>
#include <iostream>

#include "DemoSceneFixture.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/render/CubemapAsset.h"
#include "engine/render/Material.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/menus/Guns_Selection_PP.h"
#include "game/rifle/Gun.h"

namespace hunt::demo {
namespace {

class RiflePicturesTest : public DemoSceneFixture {
protected:
    // The dearest rifle, with the most zoom steps.
    RiflePicturesTest() {
        Statics::global().reset();
        Guns_Selection_PP::g_no = 5;
    }
    ~RiflePicturesTest() override { Statics::global().reset(); }
    const char* sceneName() const override { return "KQ_MYGame_Play"; }

    void keep(const Bitmap& picture, const std::string& name) {
        std::filesystem::create_directories("rifle_pictures");
        const std::string path = "rifle_pictures/" + name + ".png";
        ASSERT_TRUE(picture.writePng(path));
        std::cout << "picture: " << std::filesystem::absolute(path).string() << "\n";
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
    }
    // The mean colour of a region.
    static Color32 mean(const Bitmap& img, Region r) {
        long sum[3] = {0, 0, 0};
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const Color32 c = img.pixel(x, y);
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
            }
        const long n = static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
        return {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), 255};
    }
    // The share of pixels in a region that are (nearly) black.
    static double blackShare(const Bitmap& img, Region r) {
        size_t black = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const Color32 c = img.pixel(x, y);
                black += c.r < 12 && c.g < 12 && c.b < 12;
            }
        return double(black) / ((r.x1 - r.x0) * (r.y1 - r.y0));
    }
};

TEST_F(RiflePicturesTest, AtRestThroughTheScopeAtEachStepAndMidBolt) {
    KQ_GamePlay_Handler::instance->OnObjectiveOk();
    frames(40);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    ASSERT_EQ(gun->gameObject()->name(), "Gun5");
    const Region rifleCorner{760, 420, 1280, 720}, centre{560, 280, 720, 440};
    const Region corner{0, 0, 120, 120};

    const Bitmap rest = shot();
    keep(rest, "rest");
    // The rifle is drawn over the lower right: without its model that part changes.
    GameObject* model = gun->transform()->find("Model")->gameObject();
    model->setActive(false);
    const Bitmap bare = shot();
    model->setActive(true);
    Camera* gunCam = gun->gunCam.get();
    EXPECT_GT(meanDifference(rest, bare, rifleCorner), 10) << "the rifle shows at rest";
    EXPECT_LT(blackShare(rest, corner), 0.05) << "no scope surround at rest";

    gun->Zooming = true;
    frames(25);  // the scope's raise
    Bitmap previous = rest;
    for (size_t step = 0; step < gun->ZoomFOVLists.size(); ++step) {
        // Straight to the step's field of view (the easing has its own tests).
        gun->IndexZoom = static_cast<int>(step);
        gun->NormalCamera->fieldOfView = gun->ZoomFOVLists[step];
        frames(1);
        const Bitmap scoped = shot();
        keep(scoped, "scoped_" + std::to_string(step));
        EXPECT_NEAR(gun->NormalCamera->fieldOfView, gun->ZoomFOVLists[step], 0.05f);
        EXPECT_FALSE(gunCam->enabled()) << "the rifle is put away behind the scope";
        EXPECT_GT(blackShare(scoped, corner), 0.95) << "the scope's black surround, step " << step;
        EXPECT_LT(blackShare(scoped, centre), 0.5) << "the field of view is clear, step " << step;
        EXPECT_GT(meanDifference(scoped, previous, centre), 1) << "each step magnifies, step " << step;
        previous = scoped;
    }
    gun->Zooming = false;
    frames(30);

    gun->Shoot();
    while (gun->gunState != 2) frames(1);
    frames(24);  // 0.4 s into the bolt clip: the bolt is drawn back
    const float boltZ = gun->transform()->find("Model/Bolt")->localPosition().z;
    EXPECT_LT(boltZ, -0.05f);
    const Bitmap bolt = shot();
    keep(bolt, "mid_bolt");
    EXPECT_GT(meanDifference(bolt, rest, rifleCorner), 5) << "the rifle rolls and the bolt comes back";
}

TEST_F(RiflePicturesTest, TheScopeGlassShowsTheCubeMapTheEnvironmentGivesIt) {
    // The scope glass's cube map swapped for a red and then a blue sky: the eyepiece of the rifle
    // at rest and the glass in front of the eye through the raised scope both take its colour.
    KQ_GamePlay_Handler::instance->OnObjectiveOk();
    frames(40);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    auto* glass = engine.assets().get<Material>("ScopeGlass");
    ASSERT_TRUE(glass && glass->getCubemap("_Cube")) << "the environment gave the glass a cube map";
    CubemapAsset* given = glass->getCubemap("_Cube");
    CubemapAsset red(CubeMap::fromGradient(8, Color::red(), Color::red(), Color::red()));
    CubemapAsset blue(CubeMap::fromGradient(8, Color::blue(), Color::blue(), Color::blue()));

    // The eyepiece's centre on the screen: rifle 5's scope is 0.38 m long.
    const Vector3 eyepiece = gun->transform()->find("Model/Lens")->transformPoint({0, 0.05f, -0.19f});
    const Vector3 at = gun->gunCam->worldToScreenPoint(eyepiece);
    const int x = static_cast<int>(at.x), y = 720 - static_cast<int>(at.y);
    const Region lens{x - 4, y - 4, x + 4, y + 4};
    glass->setCubemap("_Cube", &red);
    const Bitmap restRed = shot();
    keep(restRed, "lens_red_sky");
    glass->setCubemap("_Cube", &blue);
    const Bitmap restBlue = shot();
    const Color32 r = mean(restRed, lens), b = mean(restBlue, lens);
    EXPECT_GT(r.r, b.r + 15) << "a red sky in the eyepiece";
    EXPECT_GT(b.b, r.b + 15) << "a blue sky in the eyepiece";

    gun->Zooming = true;
    frames(25);
    const Region centre{560, 280, 720, 440};
    const Bitmap scopedBlue = shot();
    glass->setCubemap("_Cube", &red);
    const Bitmap scopedRed = shot();
    keep(scopedRed, "scoped_red_sky");
    const Color32 sr = mean(scopedRed, centre), sb = mean(scopedBlue, centre);
    EXPECT_GT(sr.r, sb.r + 8) << "a faint red over the view through the scope";
    EXPECT_GT(sb.b, sr.b + 8) << "a faint blue";
    EXPECT_LT(sr.r, sb.r + 60) << "faint only";
    glass->setCubemap("_Cube", given);
}

}  // namespace
}  // namespace hunt::demo
