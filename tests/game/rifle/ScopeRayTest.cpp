// The scope's ray: the reticle's colour, the readouts and the bullet camera's flag.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rifle/follow.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class ScopeRayTest : public GameFixture {
protected:
    // Runs one frame so that the ray has already met the receiver when a test begins: the green
    // reticle, the readouts and the flag are the starting state that the tests then change. The
    // load is checked with EXPECT because a fatal assertion cannot return from a constructor.
    ScopeRayTest() {
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/scope_range.json"));
        aim = engine.find("Canvas/Aim")->getComponent<Image>();
        distance = engine.find("Canvas/Distance")->getComponent<Text>();
        zone = engine.find("Canvas/Zone")->getComponent<Text>();
        scope = engine.find("Scope")->transform();
        frames(1);
    }
    bool green() const { return aim->color == Color{0, 1, 0, 1}; }
    Image* aim;
    Text* distance;
    Text* zone;
    Transform* scope;
};

TEST_F(ScopeRayTest, OverAReceiverTheReticleIsGreenWithDistanceAndZone) {
    EXPECT_TRUE(green());
    EXPECT_TRUE(follow::followChk);
    EXPECT_TRUE(distance->enabled());
    EXPECT_EQ(distance->text(), "41M");  // 40.6 units to the receiver's object
    EXPECT_TRUE(zone->enabled());
    EXPECT_EQ(zone->text(), "HEART");
    // Together with 40.6 giving "41M", 40.4 giving "40M" shows rounding to the nearest metre
    // rather than cutting off or rounding up.
    engine.find("Animal")->transform()->setPosition({0, 1, 40.4f});
    frames(2);
    EXPECT_EQ(distance->text(), "40M");
}

TEST_F(ScopeRayTest, OverSceneryItTurnsRedAndHidesTheReadouts) {
    engine.activeScene()->findByPath("Rock")->setActive(true);
    frames(2);
    EXPECT_EQ(aim->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(distance->enabled());
    EXPECT_FALSE(zone->enabled());
}

TEST_F(ScopeRayTest, TheSkyChangesNothing) {
    // The constructor's frame has set the flag, so it is cleared to show that looking at the sky
    // does not set it again. The reticle and distance simply keep what the receiver left there.
    follow::followChk = false;
    scope->setEulerAngles({-60, 0, 0});  // up
    frames(2);
    EXPECT_TRUE(green());
    EXPECT_TRUE(distance->enabled());
    EXPECT_FALSE(follow::followChk) << "only a receiver sets the flag";
}

TEST_F(ScopeRayTest, WalkThroughLayersDoNotHideTheAnimal) {
    engine.activeScene()->findByPath("Leaves")->setActive(true);
    // Retagged so that a refreshed readout would say "BODY"; "HEART" staying on screen proves that
    // the readout was left alone, and it changes once the leaves are gone.
    engine.find("Animal")->setTag("Body");
    frames(2);
    EXPECT_TRUE(green());
    // The zone readout takes the all-hits ray's last entry: the leaves' untagged box keeps it as it was.
    EXPECT_EQ(zone->text(), "HEART");
    engine.activeScene()->findByPath("Leaves")->setActive(false);
    frames(2);
    EXPECT_EQ(zone->text(), "BODY");
}

}  // namespace
