// The whole shot in the hunting scene: aim, the bullet camera's launch and ride, the strike, the
// score, the kill, and the view back; a shot that meets scenery, a miss, a second shot.
#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rifle/bulletRayHit.h"
#include "game/rifle/follow.h"
#include "tests/game/rifle/HuntShotFixture.h"

using namespace hunt;

namespace {

class ShotFlowTest : public HuntShotFixture {
protected:
    std::string text(const char* path) { return engine.activeScene()->findByPath(path)->getComponent<Text>()->text(); }
    bool active(const char* path) { return engine.activeScene()->findByPath(path)->activeSelf(); }
    // The follow camera sits at its rest pose under the scope camera.
    void expectFollowCameraAtRest() {
        Transform* f = follow->transform();
        EXPECT_EQ(f->parent(), scope->transform());
        EXPECT_NEAR(Vector3::distance(f->localPosition(), {-0.545f, 0.06999969f, -0.982f}), 0, 1e-4f);
        EXPECT_FALSE(follow->enabled());
        EXPECT_TRUE(scope->enabled());
    }
};

TEST_F(ShotFlowTest, AHeartShotAt100MetresIsFollowedScoredPaidAndKills) {
    hunt(0, 100);
    aimAtZone("Heart");
    auto* reticle = engine.find("Canvas/Hud/CrossHair")->getComponent<Image>();
    EXPECT_EQ(reticle->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(text("Canvas/Hud/ZoneText"), "HEART");
    EXPECT_EQ(text("Canvas/Hud/DistanceText"), "100M");
    Prefs::SetInt("Coins", 1000);

    gun->Shoot();
    frames(1);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(scope->enabled());
    EXPECT_NEAR(Time::timeScale(), 0.01f, 1e-4f);
    EXPECT_FALSE(active("Canvas/Hud/CrossHair"));
    // The ride: the flight is switched on after the glide, the camera then rides on the bullet.
    int frame = 1;
    bool rode = false;
    while (gun->bullet && frame < 4000) {
        frames(1);
        ++frame;
        if (gun->bullet && follow->transform()->parent() == gun->bullet->transform()) rode = true;
    }
    EXPECT_TRUE(rode);
    EXPECT_LT(frame, 4000);
    EXPECT_EQ(text("Canvas/Hud/HitText"), "HEART SHOT");
    EXPECT_EQ(text("Canvas/Hud/ScoreText"), "$150");
    EXPECT_EQ(Prefs::GetInt("Coins", 0), 1150);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_FALSE(animal->activeSelf());
    EXPECT_TRUE(engine.find("StagDead(Clone)"));
    frames(2);
    expectFollowCameraAtRest();
    EXPECT_FALSE(bulletRayHit::Bullet_hitted);
    // Level 0 needs one kill: complete 3 s later.
    frames(200);
    EXPECT_TRUE(active("Canvas/LevelCompletePanel"));
    EXPECT_EQ(Prefs::GetInt("Coins", 0), 1150) << "paid once";
}

TEST_F(ShotFlowTest, ABodyShotWoundsAndTheHuntGoesOnAtNormalSpeed) {
    hunt(1, 80);  // two bears to kill
    const Aabb torso = zone("Body")->getComponent<Collider>()->bounds();
    // The hind part of its near flank (it faces +Z, its right side toward the player).
    aimAt({torso.max.x, torso.center().y, torso.min.z + (torso.max.z - torso.min.z) * 0.15f});
    EXPECT_EQ(text("Canvas/Hud/ZoneText"), "BODY");
    fireAndWait();
    EXPECT_EQ(text("Canvas/Hud/HitText"), "BODY SHOT");
    EXPECT_EQ(Prefs::GetInt("Coins", 0), 50);
    EXPECT_EQ(animal->getComponent<DamageManager>()->hp, 100 - 34);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    frames(3);
    expectFollowCameraAtRest();
    EXPECT_EQ(Time::timeScale(), 1.f);
    frames(200);
    EXPECT_FALSE(active("Canvas/Hud/HitText")) << "the popup goes 2.5 s later";
    EXPECT_FALSE(active("Canvas/LevelCompletePanel"));
}

TEST_F(ShotFlowTest, SceneryMetFirstDropsTheBulletCameraAtOnce) {
    hunt(0, 100);
    aimAtZone("Heart");
    gun->Shoot();
    frames(1);
    ASSERT_TRUE(follow->enabled());
    // A rock rolls into the line while the camera glides out.
    Prefab* rock = engine.assets().get<Prefab>("Rock");
    const Vector3 eye = scope->transform()->position(), heart = zone("Heart")->transform()->position();
    engine.instantiate(*rock->root(), Vector3::lerp(eye, heart, 0.5f) - Vector3{0, 0.4f, 0}, Quaternion::identity());
    int n = 0;
    while (follow->enabled() && n < 2000) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 2000);
    EXPECT_TRUE(scope->enabled()) << "the scope view is back in the same frame";
    EXPECT_TRUE(gun->bullet) << "while the bullet flies on";
    fireAndWait(4000);
    EXPECT_TRUE(engine.find("DustHit(Clone)"));
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    EXPECT_EQ(Prefs::GetInt("Coins", 0), 0);
    frames(3);
    expectFollowCameraAtRest();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(ShotFlowTest, AMissIntoTheSkyEndsWithTheBulletsLifeAndTheCamerasBack) {
    hunt(0, 100);
    aimAtZone("Heart");
    gun->Shoot();
    frames(1);
    stand(*animal, {-100, 0, 40}, 0);  // it steps aside before the flight starts
    int n = 0;
    while (gun->bullet && n < 8000) {
        frames(1);
        ++n;
    }
    EXPECT_FALSE(gun->bullet);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    frames(3);
    expectFollowCameraAtRest();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(ShotFlowTest, ABulletDestroyedFromOutsideDuringTheRideHandsTheCameraBack) {
    hunt(0, 100);
    aimAtZone("Heart");
    const Ref<Camera> camera = follow;
    gun->Shoot();
    int n = 0;
    while (gun->bullet && follow->transform()->parent() != gun->bullet->transform() && n < 2000) {
        frames(1);
        ++n;
    }
    ASSERT_TRUE(gun->bullet);
    ASSERT_EQ(follow->transform()->parent(), gun->bullet->transform()) << "the camera rides the bullet";
    engine.destroy(gun->bullet.get());  // not by the bullet's own strike or life's end
    frames(1);
    EXPECT_FALSE(gun->bullet);
    ASSERT_TRUE(camera) << "the follow camera outlives the bullet";
    EXPECT_TRUE(gun->followCam);
    frames(2);
    expectFollowCameraAtRest();
    EXPECT_EQ(Time::timeScale(), 1.f);
    // And the next green shot rides again.
    gun->gunState = 0;
    gun->AmmoIn = 1;
    gun->timefire = -1;
    frames(1);
    aimAtZone("Heart");
    gun->Shoot();
    frames(1);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(scope->enabled());
}

TEST_F(ShotFlowTest, ASecondShotDuringTheRideFliesOnItsOwn) {
    hunt(0, 100);
    aimAtZone("Heart");
    gun->Shoot();
    frames(1);
    Ref<GameObject> first = gun->bullet;
    // Ready again at once (the rifle's own cycle aside).
    gun->gunState = 0;
    gun->AmmoIn = 1;
    gun->timefire = -1;
    follow::followChk = true;
    gun->Shoot();
    Ref<GameObject> second = gun->bullet;
    ASSERT_TRUE(second && second != first);
    frames(3);
    EXPECT_FALSE(first->getComponent<BQ_Bullet>()->flying()) << "the first still glides out";
    frames(70);  // 0.01 s of game time at a hundredth of normal speed
    EXPECT_TRUE(second->getComponent<BQ_Bullet>()->flying()) << "switched on 0.01 s after its shot";
    int n = 0;
    while ((first || second) && n < 8000) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 8000);
    frames(3);
    expectFollowCameraAtRest();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace

namespace {

TEST_F(ShotFlowTest, ABulletTemplateWithoutItsPartsStillEndsTheRide) {
    hunt(0, 60);
    // A bare bullet: the flight and nothing else (no launch children, trail or "Behind").
    GameObject* holder = engine.createObject("BareTemplates");
    holder->setActive(false);
    GameObject* bare = engine.createObject("BareBullet", holder->transform());
    bare->addComponent<BQ_Bullet>()->setEnabled(false);
    gun->Bullets = Ref<GameObject>(bare);
    aimAtZone("Heart");
    Log::takeRecent();
    const int n = fireAndWait(4000);
    EXPECT_LT(n, 4000);
    const std::vector<std::string> lines = Log::takeRecent();
    for (const char* line : {"warning: BareBullet(Clone): no child 0 with a launch animation",
                             "warning: BareBullet(Clone): no trail renderer"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(animal->getComponent<DamageManager>()->hp, 100 - 30) << "a bare bullet's damage, 10, on the heart";
    frames(3);
    expectFollowCameraAtRest();
    EXPECT_TRUE(follow->gameObject()->activeSelf()) << "the riding camera is no launch child";
    EXPECT_EQ(Time::timeScale(), 1.f);
}

}  // namespace
