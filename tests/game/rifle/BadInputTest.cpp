// Scene-authoring faults the rifle lives with: a log line and sound behaviour, never a crash.
#include "engine/core/Time.h"
#include "game/rifle/TouchScreenVal.h"
#include "RifleFixture.h"

using namespace hunt;

namespace {

// There is no shared SetUp because the tests need different scenes: bare_rifle.json for the first
// and the default of load() for the second.
class BadInputTest : public RifleFixture {};

TEST_F(BadInputTest, ARifleWithoutClipsZoomStepsOrBulletsAndAHandleWithoutRifles) {
    load(HUNT_TEST_FIXTURES "/bare_rifle.json");
    auto lines = Log::takeRecent();
    // Compares whole lines, so the exact wording of each warning is part of what is tested.
    auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("warning: Rifle: no bullet template; shots animate and use ammunition but fire no bullet"));
    EXPECT_TRUE(has("warning: Rifle: no zoom steps; the scope keeps its field of view"));
    EXPECT_TRUE(has("warning: Rifle: no clip animation; the rifle neither cycles nor reloads"));
    EXPECT_TRUE(has("warning: EmptyHandle: no rifles under the gun handle"));

    // CurrentGun is null on this handle, so each of the calls below has to cope without a rifle.
    auto* empty = engine.find("Player/Head/EmptyHandle")->getComponent<GunHanddle>();
    empty->Shoot();
    empty->Zoom();
    empty->Reload();
    empty->ZoomAdjust(1);
    empty->SwitchGun();
    EXPECT_FALSE(empty->CurrentGun);

    gun->Shoot();
    EXPECT_EQ(gun->AmmoIn, 0) << "the shot happens, without a bullet";
    handle->Zoom();
    // Fifty frames are enough to expose a wrong target: easing by a tenth a frame would leave only
    // about 0.5% of the gap.
    step(50);
    EXPECT_FLOAT_EQ(gun->NormalCamera->fieldOfView, 60);
    handle->ZoomToggle();
    EXPECT_FALSE(gun->Zooming) << "no step to toggle to";
}

TEST_F(BadInputTest, ATouchThatLandsOnAButtonDoesNotDriveTheLookAreaItMovesInto) {
    load();
    TouchScreenVal aim;
    aim.Position = TouchScreenPosition::TopRight;
    // TopRight measures from the right edge: 1280 - 600 = 680, so the area covers x 680 to 1280
    // and y 0 to 400.
    aim.ButtonArea = Rect(0, 0, 600, 400);
    aim.place({1280, 720});
    EXPECT_EQ(aim.AreaTouch, Rect(680, 0, 600, 400));
    input().touch(1, {300, 620}, TouchPhase::Began);  // on a button at the bottom left
    step();
    EXPECT_EQ(aim.dragDirection(true), Vector2{});
    // The point is inside the area, but this touch began at (300, 620), outside it. Where a finger
    // lands decides whether it drags.
    input().touch(1, {900, 120}, TouchPhase::Moved);  // now over the look area
    step();
    EXPECT_EQ(aim.dragDirection(true), Vector2{}) << "no jump from a stale landing point";
    input().touch(1, {950, 100}, TouchPhase::Ended);
    step();
    EXPECT_EQ(aim.dragDirection(true), Vector2{});
    // A finger that lands in the area drags it, smoothed halfway each frame.
    input().touch(2, {900, 120}, TouchPhase::Began);
    step();
    EXPECT_EQ(aim.dragDirection(true), Vector2{}) << "the landing frame has no drag yet";
    // The drag is the finger minus a reference point: (920, 130) - (900, 120) = (20, 10). The
    // reference then moves to (910, 125), so a finger held still gives (10, 5) in the next frame.
    input().touch(2, {920, 130}, TouchPhase::Moved);
    step();
    EXPECT_EQ(aim.dragDirection(true), (Vector2{20, 10}));
    input().touch(2, {920, 130}, TouchPhase::Stationary);
    step();
    EXPECT_EQ(aim.dragDirection(true), (Vector2{10, 5})) << "the reference point moved halfway";
    EXPECT_TRUE(aim.pressed());
}

}  // namespace
