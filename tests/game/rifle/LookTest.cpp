/*
 * Feeds scripted mouse, key and button input to the first-person rig and checks how its view, head
 * and body respond over counted frames. Input moves a target angle (rotationXtemp, rotationYtemp)
 * and the view angle (rotationX, rotationY) closes on it over later frames, so a test must run
 * enough frames to settle before it measures. Kick, breath and scope sway are checked apart from
 * the player's aim, and the last test covers a separate follower component. Frames last 0.01 s
 * unless a test changes dt.
 */
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/FirstPersonMotor.h"
#include "game/rifle/CameraFollowRotate.h"
#include "RifleFixture.h"

using namespace hunt;

namespace {

class LookTest : public RifleFixture {
protected:
    void SetUp() override { load(); }
    // One frame of "Mouse X" / "Mouse Y" input, then none. The mappings sit on the rifles and run
    // after the look controller, so the look takes a frame's input in the frame after.
    void nudge(float x, float y) {
        input().axis("Mouse X", x);
        input().axis("Mouse Y", y);
        step();
        input().axis("Mouse X", 0);
        input().axis("Mouse Y", 0);
        step();
    }
};

// The gap to the target is 1.5 degrees at first, so the view goes to 0.5, then 0.5 + 1.0 / 3 =
// 0.8333, then 0.8333 + 0.6667 / 3 = 1.0556. At half time scale the next step is half a third of
// what is left, about 0.074 instead of 0.148.
TEST_F(LookTest, TheViewCoversAThirdOfTheRemainingWayEachFrame) {
    nudge(0.1f, 0);
    EXPECT_NEAR(look->rotationXtemp, 1.5f, 1e-5f) << "0.1 of input at sensitivity 15";
    EXPECT_NEAR(look->rotationX, 0.5f, 1e-5f);
    step();
    EXPECT_NEAR(look->rotationX, 0.5f + 1.f / 3, 1e-5f) << "it keeps turning after the input stops";
    step();
    EXPECT_NEAR(look->rotationX, 0.5f + 1.f / 3 + (1.5f - 0.5f - 1.f / 3) / 3, 1e-5f);
    // In slow motion the response slows with the game.
    Time::setTimeScale(0.5f);
    gun->time = nullptr;
    const float before = look->rotationX;
    step();
    EXPECT_NEAR(look->rotationX, before + (1.5f - before) / 3 * 0.5f, 1e-5f);
}

TEST_F(LookTest, PitchStopsAt60WithItsTargetAndTheTurnWrapsAt360) {
    nudge(0, 5);  // 75 degrees up
    EXPECT_FLOAT_EQ(look->rotationYtemp, 60) << "the target is clamped too";
    step(100);
    EXPECT_NEAR(look->rotationY, 60, 1e-3f);
    // Takes 3 degrees off the target, to 57. Had the target stayed at 75 it would now be 72, and
    // the view would remain pinned at 60 until the excess was worked off.
    nudge(0, -0.2f);
    EXPECT_LT(look->rotationY, 60) << "turning back starts at once";
    // Set past the limit by hand. Covering a third of the gap per frame, the view passes 360 after
    // about six frames, so 30 are enough to see the reset.
    look->rotationXtemp = 400;
    step(30);
    EXPECT_LT(std::abs(look->rotationX), 360);
    EXPECT_LT(look->rotationXtemp, 360) << "reaching 360 resets the angle and its target";
}

// The kick is held in stunY, apart from the aim angles, and keeps 95% of its value per frame: 10,
// 9.5, 9.025.
TEST_F(LookTest, TheKickRaisesTheViewAtOnceAndSettlesByATwentiethAFrame) {
    gun->Shoot();
    EXPECT_FLOAT_EQ(look->stunY, 10);
    step();
    EXPECT_FLOAT_EQ(look->stunY, 9.5f);
    step();
    EXPECT_FLOAT_EQ(look->stunY, 9.025f);
}

TEST_F(LookTest, HoldingTheBreathCalmsTheSwayByATenthOfTheWayEachFrame) {
    input().key("left shift", true);
    // The first frame only moves the target to 0; the value itself starts down from 1 in the frame
    // after, hence 0.9 and then 0.81.
    step();
    EXPECT_FLOAT_EQ(look->breathHolderValtarget, 0);
    step();
    EXPECT_NEAR(look->breathHolderVal, 0.9f, 1e-5f);
    step();
    EXPECT_NEAR(look->breathHolderVal, 0.81f, 1e-5f);
    EXPECT_GT(look->motor->speedMultiplier, 1.3f) << "and it runs";
    input().key("left shift", false);
    // Lets the released key reach the controller and the value turn round, so that the next frame
    // shows one clean tenth of the way back to 1.
    step(2);
    const float low = look->breathHolderVal;
    step();
    EXPECT_NEAR(look->breathHolderVal, low + (1 - low) / 10, 1e-5f) << "released, it returns toward 1";
    // Zoomed, the scope sways; with the breath held it sways less.
    auto sway = [&](bool held) {
        input().key("left shift", held);
        handle->Zoom();
        step(60);
        float total = 0;
        for (int i = 0; i < 200; ++i) {
            const float y = look->rotationY;
            step();
            total += std::abs(look->rotationY - y);
        }
        handle->Zoom();
        step(60);
        return total;
    };
    const float free = sway(false), held = sway(true);
    EXPECT_GT(free, 0);
    EXPECT_LT(held, free * 0.2f);
}

TEST_F(LookTest, TheScopeSwaysAboutTheAimAndDoesNotWanderOff) {
    // Two minutes at 60 frames a second with the scope up and the mouse still, on a few seeds:
    // the view wavers, but never far from where the player left it, and not off to one side.
    dt = 1.f / 60;
    nudge(0.2f, 0.1f);
    // The view must have reached its target of 3 and 1.5 degrees before the scope goes up, or the
    // remaining turn would count as sway.
    step(60);
    const float aimX = look->rotationXtemp, aimY = look->rotationYtemp;
    handle->Zoom();
    // The view is not put back between seeds, so a drift left by one run carries into the next and
    // still has to stay within the limits.
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        float farthest = 0, moved = 0, sumX = 0, sumY = 0, lastY = look->rotationY;
        const int n = 120 * 60;
        for (int i = 0; i < n; ++i) {
            step();
            const float dx = look->rotationX - aimX, dy = look->rotationY - aimY;
            farthest = std::max(farthest, std::max(std::abs(dx), std::abs(dy)));
            moved += std::abs(look->rotationY - lastY);
            lastY = look->rotationY;
            sumX += dx;
            sumY += dy;
        }
        // The lower bound on movement keeps a frozen view from passing the limits below, and the
        // signed averages catch a sway that stays small but leans to one side.
        EXPECT_TRUE(look->Noise);
        EXPECT_GT(moved, 5.f) << "the scope sways";
        EXPECT_LT(farthest, 3.f) << "degrees from the aim";
        EXPECT_LT(std::abs(sumX / n), 0.5f) << "on average on the aim";
        EXPECT_LT(std::abs(sumY / n), 0.5f);
        EXPECT_FLOAT_EQ(look->rotationXtemp, aimX) << "the aim is the player's alone";
        EXPECT_FLOAT_EQ(look->rotationYtemp, aimY);
    }
    // Paused, the sway stands still with the game; raised from it, the view is where it was.
    Time::setTimeScale(0.001f);
    gun->time = nullptr;
    const float pausedX = look->rotationX, pausedY = look->rotationY;
    // An hour's worth of frames by count is 60 s of frame time here, but only 0.06 s of game time
    // at a scale of 0.001.
    step(60 * 60);
    EXPECT_NEAR(look->rotationX, pausedX, 0.05f);
    EXPECT_NEAR(look->rotationY, pausedY, 0.05f);
}

TEST_F(LookTest, StandingStillTheHeadSettles03AboveItsRestPlace) {
    step(500);
    const Vector3 p = look->FPSCamera->transform()->localPosition();
    EXPECT_NEAR(p.y, look->localCameraPositionTemp.y + 0.3f, 1e-3f);
    EXPECT_NEAR(p.x, look->localCameraPositionTemp.x, 1e-3f);
}

TEST_F(LookTest, WalkingFollowsTheHeadingAndStopsAtTheEdgeOfTheArea) {
    FirstPersonMotor* motor = look->motor.get();
    // The second number limits z: it leaves ample room for the walk along +X and stops the later
    // walk along +Z at 3.
    motor->areaMax = {100, 3};
    nudge(6, 0);  // turn 90 degrees to the right
    step(60);
    const Vector3 start = look->transform()->position();
    input().axis("Vertical", 1);
    step(100);  // a second at full speed
    const Vector3 walked = look->transform()->position() - start;
    EXPECT_NEAR(walked.x, motor->maxSpeed, 0.3f) << "forward is where the head looks";
    EXPECT_NEAR(walked.z, 0, 0.1f);
    EXPECT_NEAR(look->transform()->position().y, start.y, 0.05f) << "on the ground";
    // Turns back to face +Z with "Vertical" still held, so the player keeps walking through the
    // turn and on to the edge.
    nudge(-6, 0);
    step(60);
    step(200);
    EXPECT_NEAR(look->transform()->position().z, 3, 1e-3f) << "the playing area's edge";
    input().axis("Vertical", 0);
    input().button("Jump", true);
    // A tenth of a second, short enough to catch the player still in the air; the 1.5 s after the
    // release cover the fall.
    step(10);
    EXPECT_GT(look->transform()->position().y, start.y + 0.2f);
    input().button("Jump", false);
    step(150);
    EXPECT_NEAR(look->transform()->position().y, start.y, 0.05f) << "gravity brings it down";
}

TEST_F(LookTest, AFollowerKeepsItsOffsetInTheTargetsFrameOrTheWorlds) {
    GameObject* target = engine.find("Player");
    GameObject* follower = engine.find("Canvas");  // any object will do
    auto* f = follower->addComponent<CameraFollowRotate>();
    f->target = Ref<Transform>(target->transform());
    f->offsetPosition = {0, 0, -2};
    // A yaw of 90 degrees carries +Z onto +X, so the offset of -2 along z must show up as -2 along
    // x.
    target->transform()->setRotation(Quaternion::euler(0, 90, 0));
    step();
    Vector3 d = follower->transform()->position() - target->transform()->position();
    EXPECT_NEAR(d.x, -2, 1e-3f) << "Self: the offset turns with the target";
    EXPECT_NEAR(d.z, 0, 1e-3f);
    const Vector3 toTarget = (target->transform()->position() - follower->transform()->position()).normalized();
    EXPECT_NEAR(Vector3::distance(follower->transform()->forward(), toTarget), 0, 1e-3f) << "looking at it";
    f->offsetPositionSpace = Space::World;
    // With lookAt off the follower copies the target's rotation instead of turning to face it.
    f->lookAt = false;
    step();
    d = follower->transform()->position() - target->transform()->position();
    EXPECT_NEAR(d.z, -2, 1e-3f) << "World: the offset stays put";
    EXPECT_TRUE(follower->transform()->rotation() == target->transform()->rotation());
    f->target = nullptr;
    step();
    EXPECT_TRUE(logged("warning: Missing target ref !"));
}

}  // namespace
