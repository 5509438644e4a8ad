/*
 * Drives one rifle frame by frame through firing, bolt, reload and zoom, calling it directly or
 * through its handle and reading its public state. gunState carries the cycle: 0 is ready, 1
 * cooling down after a shot, 2 working the bolt, 3 a reload just asked for and 4 the reload
 * playing. AmmoIn is the cartridge in the chamber and Clip those in the magazine, so a bolt-action
 * shot empties the first and the bolt refills it from the second. Frames last 0.01 s, and the step
 * counts are chosen from that.
 */
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "game/rifle/ShellDrop.h"
#include "game/rifle/follow.h"
#include "RifleFixture.h"

using namespace hunt;

namespace {

class GunTest : public RifleFixture {
protected:
    void SetUp() override { load(); }
    // Counts the ShellDrop components that exist now, so the number falls again when a casing is
    // removed.
    int casings() { return static_cast<int>(engine.findObjectsOfType<ShellDrop>().size()); }
};

TEST_F(GunTest, ShotsAreGatedByTheFireRateStrictly) {
    // With SemiAuto the shot itself takes the next cartridge from the magazine, with no bolt in
    // between, so Clip can count shots here.
    gun->SemiAuto = true;
    handle->Shoot();
    handle->Shoot();
    EXPECT_EQ(gun->Clip, 29) << "two shots within FireRate fire once";
    // A call exactly at timefire + FireRate does not fire; a moment later it does.
    gun->FireRate = 0;
    // With FireRate 0 the limit is timefire itself, so setting it to the present time puts the
    // next call exactly on the boundary.
    gun->timefire = Time::time();
    gun->Shoot();
    EXPECT_EQ(gun->Clip, 29);
    step();
    gun->Shoot();
    EXPECT_EQ(gun->Clip, 28);
    gun->FireRate = 0.5f;
    // 0.6 s passes, more than FireRate, so the first call in the loop fires. The second shot comes
    // about 0.5 s later, and a third would fall after the loop.
    step(60);
    int shots = 0;
    for (int i = 0; i < 100; ++i) {  // one second
        const int before = gun->Clip;
        gun->Shoot();
        shots += gun->Clip < before;
        step();
    }
    EXPECT_EQ(shots, 2) << "at 0.5 s a shot, a second holds two";
}

TEST_F(GunTest, BoltActionShotCoolsDownThenWorksTheBoltWithTheCasingAt35AndTheCartridgeAt90Percent) {
    gun->Shoot();
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_FLOAT_EQ(look->stunY, 10) << "the kick goes into the look controller";
    const float shot = gun->cooldowntime;
    // The state is looked at once a frame, hence the tolerance of one dt on the cooldown below.
    until([&] { return gun->gunState != 1; });
    EXPECT_NEAR(Time::time() - shot, 0.8f, dt + 1e-4f) << "Cooldown lasts CooldownTime";
    step();
    ASSERT_EQ(gun->gunState, 2) << "the next Ready frame starts the bolt";
    EXPECT_EQ(gun->Clip, 29) << "the bolt takes a cartridge from the magazine";
    AnimationState* bolt = clip("Bolt");
    ASSERT_TRUE(bolt);
    float ejectedAfter = -1, chamberedAfter = -1, last = 0;
    for (int i = 0; i < 300 && gun->gunState == 2; ++i) {
        // Read before the step, so it is the clip's time as the ejecting or chambering frame
        // begins. It must already be past the threshold there.
        last = bolt->normalizedTime();
        const bool out = gun->boltout;
        step();
        if (!out && gun->boltout) {
            ejectedAfter = last;
            EXPECT_EQ(casings(), 1) << "a casing flies out with the ejection";
        }
    }
    // The loop ended on the frame that left state 2, so last holds the clip time just before
    // chambering.
    chamberedAfter = last;
    EXPECT_GT(ejectedAfter, 0.35f);
    EXPECT_LT(ejectedAfter, 0.35f + 2 * dt);
    EXPECT_GT(chamberedAfter, 0.9f);
    EXPECT_LT(chamberedAfter, 0.9f + 2 * dt);
    EXPECT_EQ(gun->gunState, 0);
    EXPECT_EQ(gun->AmmoIn, 1);
    // The bolt handle really slides back and home again.
    EXPECT_NEAR(engine.find("Player/Head/Rifle/Model/Bolt")->transform()->localPosition().z, 0, 0.02f);
    // The casing is gone 5 s after it flew out.
    step(520);
    EXPECT_EQ(casings(), 0);
}

TEST_F(GunTest, TheDefaultsGiveThirtyOneShotsBeforeTheFirstReloadAndThirtyAfter) {
    input().button("Fire1", true);
    // Counts changes of timefire rather than of Clip, because the bolt and the reload change Clip
    // too. Nothing here calls Reload: the rifle enters state 3 by itself when it runs out.
    auto shotsUntilReload = [&] {
        int shots = 0;
        float last = gun->timefire;
        for (int i = 0; i < 20000 && gun->gunState < 3; ++i) {
            step();
            if (gun->timefire != last) ++shots, last = gun->timefire;
        }
        return shots;
    };
    // One cartridge in the chamber plus 30 in the magazine. A reload leaves the chamber empty, so
    // the next round has only the magazine's 30.
    EXPECT_EQ(shotsUntilReload(), 31);
    until([&] { return gun->gunState < 3; });
    EXPECT_EQ(gun->Clip, 30);
    EXPECT_EQ(shotsUntilReload(), 30);
}

TEST_F(GunTest, ReloadOnlyFromReadyDropsTheMagazineCancelsTheZoomAndFillsAt80Percent) {
    gun->Shoot();
    gun->Reload();
    EXPECT_EQ(gun->gunState, 1) << "Reload outside Ready does nothing";
    until([&] { return gun->gunState == 0 && gun->AmmoIn == 1; });
    gun->Zooming = true;
    // The 29 cartridges left and the chambered one are all given up; none is carried over into the
    // new magazine.
    gun->Reload();
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->gunState, 3);
    step();
    EXPECT_EQ(gun->gunState, 4);
    EXPECT_FALSE(gun->Zooming) << "a reload ends the zoom";
    AnimationState* reload = clip("Reload");
    float filledAfter = -1;
    for (int i = 0; i < 400 && gun->gunState == 4; ++i) {
        // Read before each step, so after the loop it is the clip time at the start of the frame
        // that filled the magazine.
        filledAfter = reload->normalizedTime();
        step();
    }
    EXPECT_EQ(gun->Clip, 30);
    EXPECT_GT(filledAfter, 0.8f);
    EXPECT_LT(filledAfter, 0.8f + 2 * dt);
    EXPECT_EQ(gun->AmmoIn, 0) << "a reload does not chamber";
    step();
    EXPECT_EQ(gun->gunState, 2) << "the bolt chambers after a reload";
    // The magazine really dropped out and came back.
    EXPECT_NEAR(engine.find("Player/Head/Rifle/Model/Magazine")->transform()->localPosition().y, 0, 0.01f);
}

TEST_F(GunTest, ZoomStepsAndTheFieldOfViewEasingATenthAFrame) {
    Camera* cam = gun->NormalCamera.get();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(gun->fovTemp, 60);
    handle->Zoom();
    step();
    // Each frame closes a tenth of the remaining gap to step 0's 30 degrees: 60 to 57, then 57 to
    // 54.3.
    EXPECT_NEAR(cam->fieldOfView, 60 + (30 - 60) / 10.f, 1e-4f);
    step();
    EXPECT_NEAR(cam->fieldOfView, 57 + (30 - 57) / 10.f, 1e-4f);
    // Comes to 0.48. It uses the step's 30 degrees, not the 54.3 that the camera has reached by
    // now.
    EXPECT_NEAR(gun->MouseSensitiveZoom, 1 * 0.16f / 10 * 30, 1e-5f);
    EXPECT_FLOAT_EQ(look->sensitivityXMult, gun->MouseSensitiveZoom);
    EXPECT_TRUE(look->Noise) << "the scope sways while zoomed";
    handle->ZoomAdjust(-1);
    EXPECT_EQ(gun->IndexZoom, 0) << "-1 at step 0 changes nothing";
    handle->ZoomAdjust(1);
    handle->ZoomAdjust(1);
    handle->ZoomAdjust(1);
    EXPECT_EQ(gun->IndexZoom, 2) << "+1 at the last step changes nothing";
    step(200);
    EXPECT_NEAR(cam->fieldOfView, 5, 1e-3f);
    EXPECT_TRUE(gun->Zooming) << "ZoomDelta leaves Zooming alone";
    handle->ZoomToggle();
    EXPECT_FALSE(gun->Zooming) << "ZoomToggle at the last step switches the zoom off";
    EXPECT_EQ(gun->IndexZoom, 0);
    step(200);
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-3f);
    EXPECT_FALSE(look->Noise);
}

TEST_F(GunTest, TheZoomButtonsAndTheSlider) {
    Slider* slider = gun->mainSlider.get();
    // Gives the slider room for the 1.7 set below.
    slider->maxValue = 2;
    gun->ZoomButton();
    EXPECT_FLOAT_EQ(slider->value(), 0.15f);
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0) << "0.15 picks step 0 while counting as zoomed";
    EXPECT_TRUE(slider->gameObject()->activeSelf());
    EXPECT_FALSE(gun->simpleAim->gameObject()->activeSelf());
    // The index is the slider's value cut down to a whole number: 0.15 gives 0 and 1.7 gives 1,
    // not 2. It changes within setValue, as no frame runs before the check.
    slider->setValue(1.7f);
    EXPECT_EQ(gun->IndexZoom, 1);
    gun->ZoomButton1();
    EXPECT_FALSE(gun->Zooming);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
    EXPECT_TRUE(gun->simpleAim->gameObject()->activeSelf());
    EXPECT_FALSE(gun->crossHairOwnUse->gameObject()->activeSelf());
}

TEST_F(GunTest, TheScopeViewReplacesTheRifleViewAfterItsAnimation) {
    Camera* gunCam = look->GunView.get();
    handle->Zoom();
    // 0.2 s, still inside the 0.3 s wait; the 15 frames after it bring the total to 0.35 s.
    step(20);
    EXPECT_TRUE(gunCam->enabled()) << "the rifle view stays for the zoom-in animation";
    step(15);
    EXPECT_FALSE(gunCam->enabled()) << "0.3 s later the rifle disappears";
    EXPECT_TRUE(gun->crossHairOwnUse->gameObject()->activeSelf()) << "and the scope overlay shows";
    EXPECT_FALSE(gun->simpleAim->gameObject()->activeSelf()) << "in place of the plain reticle";
    handle->Zoom();
    step();
    EXPECT_TRUE(gunCam->enabled()) << "lowering the scope shows the rifle at once";
    EXPECT_FALSE(gun->crossHairOwnUse->gameObject()->activeSelf());
    EXPECT_TRUE(gun->simpleAim->gameObject()->activeSelf());
}

TEST_F(GunTest, SoundPitchFollowsTheTimeScaleButNotBelowHalf) {
    gun->time = nullptr;  // no one to restore normal speed
    // The pitch is the larger of the time scale and 0.5, so 0.3 and 0.01 both give 0.5 while 0.8
    // passes through.
    for (auto [scale, pitch] : {std::pair{0.3f, 0.5f}, {0.8f, 0.8f}, {0.01f, 0.5f}, {1.f, 1.f}}) {
        Time::setTimeScale(scale);
        step();
        EXPECT_FLOAT_EQ(gun->audiosource->pitch, pitch) << "time scale " << scale;
    }
}

TEST_F(GunTest, NormalSpeedReturnsWithoutABulletWhileTheHuntRuns) {
    Time::setTimeScale(0.3f);
    step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    // The briefing, the pause and the end of a level hold the game still on purpose.
    GlobalScripts::GameStarted = false;
    Time::setTimeScale(0.001f);
    step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
}

TEST_F(GunTest, TheRifleSettlesJustAboveItsRestPoseWhenStandingStill) {
    // Six seconds let the movement die away, so the 0.015 left in y is the standing pose and not a
    // remainder of the easing.
    step(600);
    const Vector3 p = gun->transform()->localPosition();
    EXPECT_NEAR(p.y, gun->positionTemp.y + 0.015f, 1e-3f) << "amplitude 0.05 with the cosine term at 1";
    EXPECT_NEAR(p.x, gun->positionTemp.x, 1e-3f);
    EXPECT_NEAR(p.z, gun->positionTemp.z, 1e-3f);
}

TEST_F(GunTest, AimedShotsLeaveTheScopeCameraAlongItsForwardPlusTheOffset) {
    // The scene leaves Bullets unset, so this test supplies the template itself before shooting.
    gun->Bullets = Ref<GameObject>(gun->gameObject()->scene()->findByPath("Templates/Bullet"));
    ASSERT_TRUE(gun->Bullets);
    // The offset counts in thousandths: (3, -2) adds (0.003, -0.002) to the forward direction
    // before it is normalized.
    gun->Offset = {3, -2};
    gun->simpleAim->color = Color(0, 1, 0, 1);
    gun->Shoot();
    ASSERT_TRUE(gun->bullet);
    EXPECT_TRUE(follow::followChk) << "a pure green reticle asks for the bullet camera";
    const Vector3 want = (Vector3{0, 0, 1} + Vector3{0.003f, -0.002f, 0}).normalized();
    const Vector3 got = gun->bullet->transform()->forward();
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(Vector3::distance(gun->bullet->transform()->position(), gun->NormalCamera->transform()->position()), 0,
                1e-5f);
    // The bolt must finish first. Otherwise the second call would not fire and followChk would
    // keep its value from the first shot.
    until([&] { return gun->gunState == 0 && gun->AmmoIn == 1; });
    // Only the alpha differs from the colour above, which shows that it is compared too.
    gun->simpleAim->color = Color(0, 1, 0, 0.9f);
    gun->Shoot();
    EXPECT_FALSE(follow::followChk) << "any other colour does not";
}

TEST_F(GunTest, WithoutABulletTemplateAShotStillRecoilsAndUsesAmmunition) {
    EXPECT_TRUE(logged("warning: Rifle: no bullet template; shots animate and use ammunition but fire no bullet"));
    gun->Shoot();
    EXPECT_FALSE(gun->bullet);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_FLOAT_EQ(look->stunY, 10);
    EXPECT_TRUE(clip("Shoot")->enabled()) << "the shot clip plays";
}

TEST_F(GunTest, SwitchGunOutOfRangeDeactivatesEveryRifleAndKeepsTheCurrentOne) {
    // The rifles are switched off even though none matches the number, while CurrentGun goes on
    // pointing at the rifle that is now inactive.
    handle->SwitchGun(3);
    EXPECT_FALSE(gun->gameObject()->activeSelf());
    EXPECT_EQ(handle->CurrentGun.get(), gun);
    EXPECT_TRUE(logged("warning: Rifle: no rifle number 3"));
}

}  // namespace
