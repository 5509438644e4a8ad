// The shot as the player sees it, drawn offscreen: the ride beside the bullet, the impact, and the
// popup back in the scope view. The pictures are written beside the test's run (shot_pictures/)
// for a person to look at; the checks here are what must hold.
#include <cmath>
#include <filesystem>
#include <iostream>

#include "DemoSceneFixture.h"
#include "engine/core/Statics.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/SmoothFollow.h"

namespace hunt::demo {
namespace {

class ShotPicturesTest : public DemoSceneFixture {
protected:
    ShotPicturesTest() { Statics::global().reset(); }
    ~ShotPicturesTest() override { Statics::global().reset(); }
    const char* sceneName() const override { return "KQ_MYGame_Play"; }

    void keep(const Bitmap& picture, const std::string& name) {
        std::filesystem::create_directories("shot_pictures");
        const std::string path = "shot_pictures/" + name + ".png";
        ASSERT_TRUE(picture.writePng(path));
        std::cout << "picture: " << std::filesystem::absolute(path).string() << "\n";
    }
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    // Share of pixels in a region in the popup's yellow.
    static double yellowShare(const Bitmap& img, Region r) {
        size_t n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const Color32 c = img.pixel(x, y);
                n += c.r > 200 && c.g > 180 && c.b < 120;
            }
        return double(n) / ((r.x1 - r.x0) * (r.y1 - r.y0));
    }
};

TEST_F(ShotPicturesTest, TheRideTheImpactAndThePopup) {
    KQ_GamePlay_Handler::instance->OnObjectiveOk();
    frames(30);
    Gun* gun = Gun::instance.get();
    ASSERT_TRUE(gun);
    gun->Spread = 0;
    // One stag 30 m ahead, side on, standing still; the other out of the way.
    GameObject* stag = nullptr;
    for (auto* a : engine.findObjectsOfType<DamageManager>()) {
        for (const auto& c : a->gameObject()->components())
            if (c->typeInfo()->name == "NavMeshAgent" || c->typeInfo()->name == "AnimalAI" ||
                c->typeInfo()->name == "Animal_Detection" || c->typeInfo()->name == "CheckAIWorking")
                c->setEnabled(false);
        a->transform()->setPosition(stag ? Vector3{-80, 0, 30} : Vector3{0, 0, 30});
        a->transform()->setEulerAngles({0, 90, 0});
        if (!stag) stag = a->gameObject();
    }
    frames(3);
    GameObject* heart = stag->transform()->find("root/pelvis/spine/spine1/Heart")->gameObject();
    Camera* scope = gun->NormalCamera.get();
    auto* look = engine.find("players")->getComponent<FPSController>();
    const Vector3 d = heart->transform()->position() - scope->transform()->position();
    look->rotationX = look->rotationXtemp = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
    look->rotationY = look->rotationYtemp = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
    frames(5);

    gun->Shoot();
    Camera* follow = gun->followCam.get();
    // The ride: the follow camera trails the bullet as it closes in on the stag.
    auto* smooth = follow->gameObject()->getComponent<SmoothFollow>();
    Ref<GameObject> bullet = gun->bullet;
    auto toHeart = [&] { return Vector3::distance(bullet->transform()->position(), heart->transform()->position()); };
    int n = 0;
    while (bullet && !(smooth->enabled() && toHeart() < 12) && n++ < 600) frames(1, 0.05f);
    ASSERT_TRUE(bullet);
    ASSERT_TRUE(follow->enabled());
    const Bitmap ride = shot();
    keep(ride, "ride");
    const Vector3 onScreen = follow->worldToViewportPoint(bullet->transform()->position());
    EXPECT_GT(onScreen.z, 0) << "the bullet is in front of the follow camera";
    EXPECT_NEAR(onScreen.x, 0.5f, 0.3f);
    EXPECT_NEAR(onScreen.y, 0.5f, 0.3f);

    // The impact: the frame of the strike, drawn from the ride before the bullet is gone.
    Bitmap impact;
    while (n++ < 2000) {
        engine.frame(1.f / 60);
        if (!bullet) {
            impact = drawer->picture();
            break;
        }
    }
    ASSERT_FALSE(bullet);
    keep(impact, "impact");
    EXPECT_GT(meanDifference(impact, ride), 5) << "the animal fills the view at the impact";

    // Back in the scope: the popup and the blood.
    while (gun->bullet && n++ < 4000) frames(1);
    frames(20);
    const Bitmap popup = shot();
    keep(popup, "popup");
    EXPECT_TRUE(scope->enabled());
    EXPECT_FALSE(follow->enabled());
    EXPECT_GT(yellowShare(popup, {440, 180, 840, 300}), 0.01) << "the popup's label and amount";
    EXPECT_TRUE(engine.find("BloodHit(Clone)")) << "blood where the bullet struck";
    EXPECT_TRUE(engine.find("StagDead(Clone)")) << "the stag fell";
}

}  // namespace
}  // namespace hunt::demo
