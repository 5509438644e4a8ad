/*
 * Checks slow motion and the swapping of a live scene's objects against a camera. Both tests build
 * their objects in code on the scene from empty.json and then read the result from Time or from
 * the objects' active flags. The slow-motion test depends on frame order, since each engine.frame
 * call moves the recovery on.
 */
#include "engine/core/Time.h"
#include "game/hunt/LiveScene.h"
#include "game/hunt/TimeManager.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class TimeManagerTest : public GameFixture {
protected:
    void SetUp() override { ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json")); }
};

TEST_F(TimeManagerTest, SlowMotionSetsScaleAndStepThenRecoversToHalfSpeed) {
    auto* tm = engine.createObject("TimeManager")->addComponent<TimeManager>();
    tm->DoSlowotion(0.01f, 300);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.01f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f * 0.02f);
    engine.frame(0.3f);
    // The recovery runs on real time: 0.3 s over 300 adds 0.001, giving 0.011. Time scaled by 0.01
    // would add only 0.00001.
    EXPECT_NEAR(Time::timeScale(), 0.01f + 0.3f / 300, 1e-6);
    for (int i = 0; i < 2000; ++i) engine.frame(0.3f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the recovery stops at 0.5";
    Time::setTimeScale(1);
    engine.frame(0.1f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "a scale above 0.5 lasts only the frame that set it";
}

TEST_F(TimeManagerTest, LiveSceneSwapsItsObjectsAgainstTheCamera) {
    GameObject* cam = engine.createObject("Camera1");
    GameObject* a = engine.createObject("A");
    GameObject* b = engine.createObject("B");
    a->setActive(false);
    b->setActive(false);
    GameObject* holder = engine.createObject("Live");
    // The swap happens on activation, so the holder stays inactive until live and Camera1 are
    // filled in.
    holder->setActive(false);
    auto* live = holder->addComponent<LiveScene>();
    live->live = {Ref<GameObject>(a), Ref<GameObject>(b)};
    live->Camera1 = Ref<GameObject>(cam);
    holder->setActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(cam->activeSelf());
    live->setEnabled(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(cam->activeSelf());
    // With nothing to show it only switches the camera.
    live->live.clear();
    live->setEnabled(true);
    EXPECT_FALSE(cam->activeSelf());
}

}  // namespace
