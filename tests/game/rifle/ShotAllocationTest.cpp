// Frames with a bullet in flight allocate nothing once the shot is made: the scope ray, the
// bullet's strike and look-ahead rays, its detector and the follow camera reuse their storage.
#include "tests/game/rifle/HuntShotFixture.h"
#include "tests/support/CountingAllocator.h"

using namespace hunt;

namespace {

class ShotAllocationTest : public HuntShotFixture {};

TEST_F(ShotAllocationTest, TheRideAllocatesNothing) {
    hunt(0, 400, 200);  // up over the hills
    aimAtZone("Heart");
    // Two shots the same way: the first sizes the lists that rays fill (the engine's and ours) to
    // what this line meets, and is taken away before it strikes; the second is counted.
    for (int shot = 0; shot < 2; ++shot) {
        gun->gunState = 0;
        gun->AmmoIn = 1;
        gun->timefire = -10;
        gun->Shoot();
        frames(1);
        ASSERT_TRUE(follow->enabled());
        // The glide out: the flight waits, the scope ray runs, the camera slides.
        frames(20);
        long before = test::allocationCount();
        frames(100);
        if (shot == 1) {
            EXPECT_EQ(test::allocationCount() - before, 0) << "while the camera glides out";
        }
        // Past the launch sequence: the bullet flies with the follow camera trailing it, until its
        // running look-ahead comes near the animal (reporting the target writes a log line).
        ASSERT_TRUE(gun->bullet);
        auto* flight = gun->bullet->getComponent<BQ_Bullet>();
        while (gun->bullet && !(flight->flying() && Time::timeScale() >= 0.4f)) frames(1);
        ASSERT_TRUE(gun->bullet);
        frames(1);
        before = test::allocationCount();
        int n = 0;
        while (gun->bullet && gun->bullet->transform()->position().x > -400 + 70) {
            frames(1);
            ++n;
        }
        if (shot == 1) {
            EXPECT_GT(n, 20);
            EXPECT_EQ(test::allocationCount() - before, 0) << "over " << n << " frames of the ride";
        }
        flight->LifeEnd();
        frames(5);
        ASSERT_FALSE(gun->bullet);
    }
}

}  // namespace
