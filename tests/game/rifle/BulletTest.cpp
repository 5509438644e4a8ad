// The bullet's flight and strike on a range, and the action camera's take-over of the view.
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "game/rifle/BQ_ActionPreset.h"
#include "game/rifle/BulletFollower.h"
#include "game/rifle/ShotLanding.h"
#include "game/rifle/follow.h"
#include "tests/game/rifle/ShotRangeFixture.h"

using namespace hunt;

namespace {

class BulletTest : public ShotRangeFixture {};

std::vector<Vector3> landings;
void recordLanding(Vector3 point) { landings.push_back(point); }

TEST_F(BulletTest, AReceiverWithin20MetresIsStruckOnTheFirstRayWithoutTheStrikeHook) {
    on("Near");
    fire();
    frames(1);
    // Struck within the first frame, by the first ray: the bullet is already gone (finished at the
    // end of the frame that struck), so its own flags are no longer there to read.
    EXPECT_FALSE(bullet) << "finished at the end of the frame that struck";
    EXPECT_EQ(probe("Near")->received, 10.f);  // the damage message, as a float, once
    EXPECT_EQ(probe("Near")->messages, 1);
    EXPECT_EQ(count("SoundHit"), 1);  // Hit_Normal's sound
    EXPECT_FALSE(camera->HitTarget) << "TargetHited runs only for strikes after the first ray";
}

TEST_F(BulletTest, AFartherReceiverIsDetectedThenStruckAndReported) {
    on("Target");
    follow::followChk = false;
    fire();
    frames(1);
    EXPECT_TRUE(camera->Detected);  // the straight look-ahead at the flight's start
    EXPECT_TRUE(follow::followChk);  // the follow preset wants the bullet camera
    untilGone();
    EXPECT_EQ(probe("Target")->messages, 1);
    EXPECT_TRUE(camera->HitTarget);
    EXPECT_NEAR(camera->PositionHit.z, 59.5f, 1e-3f);
}

TEST_F(BulletTest, PlayerTaggedCollidersAndWhatLiesBehindTheMuzzleAreNeverStruck) {
    on("PlayerWall");
    on("BehindWall");
    on("Target");
    fire();
    untilGone();
    EXPECT_EQ(probe("Target")->messages, 1);
    EXPECT_EQ(count("DustHit(Clone)"), 0) << "no strike on the walls";
}

TEST_F(BulletTest, ABareColliderGetsTheBulletsOwnImpactEffect) {
    on("Rock");
    on("Target");
    fire();
    untilGone();
    EXPECT_EQ(count("DustHit(Clone)"), 1);
    EXPECT_EQ(probe("Target")->messages, 0) << "the bullet ends at the first strike";
    frames(7 * 60 + 5);
    EXPECT_EQ(count("DustHit(Clone)"), 0) << "impact effects last 7 s";
}

TEST_F(BulletTest, OneRayStrikesOnlyTheNearestUnlessTheBulletMayGoOn) {
    // Two receivers within the first ray: a finished bullet strikes nothing beyond the first.
    for (bool goesOn : {false, true}) {
        on("Near");
        on("Target")->transform()->setPosition({0, 1, 15});
        frames(1);
        BQ_Bullet* b = fire();
        b->DestroyWhenHit = !goesOn;
        untilGone(30);
        EXPECT_EQ(probe("Near")->messages, 1) << goesOn;
        EXPECT_EQ(probe("Target")->messages, goesOn ? 1 : 0) << goesOn;
        probe("Near")->messages = probe("Target")->messages = 0;
    }
}

TEST_F(BulletTest, ABulletThatMeetsNothingEnds3SecondsIntoItsFlight) {
    fire();
    const int n = untilGone(400);
    EXPECT_NEAR(n, 180, 2);  // frames of 1/60 s
}

TEST_F(BulletTest, EveryShotSaysWhereItLandsOnce) {
    // A strike on a bare box (the ground, a rock), on a hit receiver (an animal), and a shot that
    // meets nothing, which lands where its flight runs out: 3 s at 790 m/s along +Z.
    ShotLanding::addListener(&recordLanding);
    ShotLanding::addListener(&recordLanding);  // a second add changes nothing
    struct Case {
        const char* target;
        float z, within;  // the flight's end is known to a physics step's flight
    };
    for (Case c : {Case{"Rock", 29.5f, 1e-3f}, Case{"Target", 59.5f, 1e-3f}, Case{nullptr, 2370, 16}}) {
        GameObject* target = c.target ? on(c.target) : nullptr;
        landings.clear();
        fire();
        untilGone(400);
        ASSERT_EQ(landings.size(), 1u) << (c.target ? c.target : "nothing");
        EXPECT_NEAR(landings[0].z, c.z, c.within) << (c.target ? c.target : "nothing");
        EXPECT_NEAR(landings[0].x, 0, 1e-3f);
        if (target) target->setActive(false);
    }
}

TEST_F(BulletTest, WithNoPresetsBulletsFlyUnwatched) {
    camera->ActionPresets.clear();
    on("Target");
    BQ_Bullet* b = fire();
    EXPECT_FALSE(b->actionPreset);
    untilGone();
    EXPECT_EQ(probe("Target")->messages, 1);
    EXPECT_FALSE(camera->Detected);
    EXPECT_FALSE(camera->HitTarget);
}

TEST_F(BulletTest, PresetsByIndexOrAtRandom) {
    auto* second = camera->gameObject()->addComponent<BulletFollower>();
    camera->ActionPresets.emplace_back(second);
    camera->PresetIndex = 1;
    EXPECT_EQ(camera->GetPresets(), second);
    camera->PresetIndex = 7;  // not an index: at random
    bool first = false, other = false;
    for (int i = 0; i < 50; ++i) (camera->GetPresets() == second ? other : first) = true;
    EXPECT_TRUE(first && other);
    camera->ActionPresets.clear();
    EXPECT_EQ(camera->GetPresets(), nullptr);
}

TEST_F(BulletTest, TheTakeOverSavesTheCamerasOnceAndGivesThemBack) {
    auto* eye = engine.find("Eye")->getComponent<Camera>();
    auto* ears = engine.find("Eye")->getComponent<AudioListener>();
    camera->CameraRestore();  // nothing taken over: nothing happens
    EXPECT_TRUE(eye->enabled());
    camera->ActionBullet(2);
    EXPECT_FALSE(eye->enabled());
    EXPECT_FALSE(ears->enabled());
    EXPECT_TRUE(camera->MainCamera->enabled());
    camera->CameraActive();  // a second take-over keeps the first saved states
    camera->ClearTarget();
    EXPECT_TRUE(eye->enabled());
    EXPECT_TRUE(ears->enabled());
    EXPECT_FALSE(camera->MainCamera->enabled());
    EXPECT_FALSE(camera->InAction);
}

TEST_F(BulletTest, TheActionEndsAfterItsDurationOfRealTime) {
    auto* eye = engine.find("Eye")->getComponent<Camera>();
    camera->ActionBullet(0.5f);
    Time::setTimeScale(0.01f);
    frames(25);
    EXPECT_FALSE(eye->enabled());
    frames(10);
    EXPECT_TRUE(eye->enabled());
}

TEST_F(BulletTest, ADestroyedBulletGivesTheViewBackWhenNothingWasStruck) {
    auto* eye = engine.find("Eye")->getComponent<Camera>();
    camera->setTarget();
    camera->timeScaleTarget = 0.2f;
    on("Near");
    fire();  // struck on the first ray: no strike hook, so HitTarget stays clear
    frames(2);
    EXPECT_TRUE(eye->enabled());
    EXPECT_EQ(camera->timeScaleTarget, 1.f);
}

TEST_F(BulletTest, BulletFollowerSlowsTheGameAndSitsBesideTheBullet) {
    auto* rider = camera->gameObject()->addComponent<BulletFollower>();
    rider->Initialize();
    camera->ActionPresets = {Ref<BQ_ActionPreset>(rider)};
    camera->HaveAnotherTimeSytem = false;
    on("Target");
    fire();
    frames(1);
    EXPECT_TRUE(camera->InAction);
    EXPECT_EQ(camera->LengthMult, 0.2f);
    EXPECT_TRUE(camera->MainCamera->enabled());
    frames(5);
    EXPECT_LT(Time::timeScale(), 0.1f);  // eased halfway to 0.015 every frame
    untilGone(20000);
    EXPECT_EQ(probe("Target")->messages, 1);
    EXPECT_TRUE(camera->HitTarget);
}

}  // namespace
