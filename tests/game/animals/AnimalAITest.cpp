// The animals' own behaviour on a flat meadow: grazing about home, looking up and running from a
// player who comes near or a shot that lands close, a predator stalking and biting, and the bad
// cases (a missing clip, a goal off the navmesh, a fall through the ground) answered with a log
// line and sound behaviour.
#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "game/animals/AnimalAI.h"
#include "game/animals/CheckAIWorking.h"
#include "game/animals/DamageCharacter.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class AnimalAITest : public GameFixture {
protected:
    void load() {
        engine.random().seed(7);
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/meadow.json"));
        deer = engine.find("Deer")->getComponent<AnimalAI>();
        player = engine.find("Player")->transform();
        frames(1);
    }
    float flat(Transform* a, Transform* b) {
        Vector3 d = a->position() - b->position();
        return std::hypot(d.x, d.z);
    }
    // Walks the player towards `target` at `pace` metres a second for `seconds`.
    void walkPlayer(Vector3 target, float pace, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Vector3 p = player->position(), to = target - p;
            to.y = 0;
            if (to.magnitude() > pace / 60) player->setPosition(p + to.normalized() * (pace / 60));
            frames(1);
        }
    }
    AnimalAI* deer = nullptr;
    Transform* player = nullptr;
};

TEST_F(AnimalAITest, AGrazerWandersAboutHomeThenRunsFromAPlayerWhoComesNear) {
    load();
    const Vector3 home = deer->home;
    bool wandered = false;
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        wandered |= deer->state == 1;
        ASSERT_LE(deer->state, 1) << "a far player alarms nothing";
        ASSERT_LT(Vector3::distance(deer->transform()->position(), home), deer->wanderRadius + 2);
    }
    EXPECT_TRUE(wandered);

    // The player walks up quietly: the deer looks up inside noticeDistance, then runs.
    const Vector3 grazing = deer->transform()->position();
    for (int s = 0; s < 60 && deer->state != 3; ++s) walkPlayer(grazing, 1.4f, 1);
    ASSERT_EQ(deer->state, 3);
    EXPECT_LT(flat(deer->transform(), player), deer->noticeDistance + 3) << "it ran when it saw the player";
    EXPECT_GT(flat(deer->transform(), player), deer->quietDistance) << "seen walking, not only when close";
    const float before = flat(deer->transform(), player);
    frames(120);
    EXPECT_GT(flat(deer->transform(), player), before + 10) << "it gets away";
    EXPECT_TRUE(deer->getComponent<Animation>()->isPlaying("Deer.Run"));
    // Far enough, it calms down and grazes again.
    player->setPosition({0, 1, -400});
    frames(60 * 30);
    EXPECT_LE(deer->state, 1);
}

TEST_F(AnimalAITest, AShotLandingWithinAFewMetresStartsARunAndOneFurtherOffDoesNot) {
    load();
    const Vector3 at = deer->transform()->position();
    AnimalAI::ShotLanded(at + Vector3(20, 0, 0));
    frames(2);
    EXPECT_LE(deer->state, 1);
    AnimalAI::ShotLanded(at + Vector3(5, 0, 0));
    frames(2);
    EXPECT_EQ(deer->state, 3);
    frames(60);
    EXPECT_LT(deer->transform()->position().x, at.x - 4) << "away from where the shot landed";
}

TEST_F(AnimalAITest, APredatorStalksThePlayerAndBitesInReachEveryAttackRate) {
    load();
    engine.find("Deer")->setActive(false);
    GameObject* wolf = engine.activeScene()->findByPath("Wolf");
    wolf->setActive(true);
    auto* ai = wolf->getComponent<AnimalAI>();
    player->setPosition({30, 1, 0});
    auto* health = engine.find("Player")->getComponent<DamageCharacter>();
    frames(60 * 3);
    EXPECT_EQ(ai->state, 4) << "stalking";
    for (int i = 0; i < 60 * 30 && ai->state != 5; ++i) frames(1);
    ASSERT_EQ(ai->state, 5) << "it reached the player";
    EXPECT_LE(flat(wolf->transform(), player), ai->attackDistance + 0.5f);
    frames(1);
    const float first = health->currentHealth;
    EXPECT_EQ(first, 100 - ai->attackDamage) << "the first bite comes at once";
    frames(static_cast<int>(ai->attackRate * 60 * 2) + 10);  // two more bites, not three
    EXPECT_EQ(health->currentHealth, first - 2 * ai->attackDamage);
}

TEST_F(AnimalAITest, BadCasesAreALogLineAndSoundBehaviour) {
    // A species without an attack clip as a predator, a goal off the navmesh, a fall through the
    // ground.
    load();
    GameObject* wolf = engine.activeScene()->findByPath("Wolf");
    auto* ai = wolf->getComponent<AnimalAI>();
    ai->clipPrefix = "Deer";  // the deer model has no attack clip
    wolf->setActive(true);
    EXPECT_TRUE(logged("warning: '" + wolf->path() + "' has no clip Deer.Attack; it plays Deer.Idle instead"));

    deer->wanderRadius = 2000;  // wanders far beyond the meadow's edge
    for (int i = 0; i < 60 * 60; ++i) frames(1);
    EXPECT_LE(deer->state, 1);

    deer->transform()->setPosition({0, -80, 0});
    frames(2);
    EXPECT_GT(deer->transform()->position().y, -1);
    EXPECT_LT(Vector3::distance(deer->transform()->position(), deer->home), 3.f);
}

// CheckAIWorking keeps an animal that has its behaviour, through components coming and going
// elsewhere, and removes it in the frame it loses it.
TEST_F(AnimalAITest, AnAnimalThatLosesItsBehaviourIsRemoved) {
    load();
    GameObject* deerObject = deer->gameObject();
    deerObject->addComponent<CheckAIWorking>();
    frames(3);
    engine.createObject("Stone")->addComponent<CheckAIWorking>();  // no AnimalAI there: it goes
    frames(1);
    EXPECT_EQ(engine.find("Stone"), nullptr);
    EXPECT_TRUE(logged("Destroy ForceFully"));
    frames(3);
    ASSERT_EQ(engine.find("Deer"), deerObject) << "the deer keeps its AnimalAI";
    EXPECT_FALSE(logged("Destroy ForceFully"));
    engine.destroy(deer);  // gone at the end of this frame, the animal at the end of the next
    frames(2);
    EXPECT_TRUE(logged("Destroy ForceFully"));
    EXPECT_EQ(engine.find("Deer"), nullptr);
}

}  // namespace
