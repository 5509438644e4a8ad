/*
 * Loads the hunting scene level by level with a fixed random seed and checks what the level
 * controller sets up: animals on free spots, the clock, the kill target and the infrared view.
 * Some tests then rewrite the controller's spot marks and animal list and call its placing methods
 * again, to reach cases that a normal load would rarely or never give. isallocated runs parallel
 * to RandomPostions, with 1 for a taken spot, and must be reset along with the animals. The last
 * two tests check pure text functions and need no scene.
 */
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorTint.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_LevelsContoller.h"
#include "game/hunt/Timer.h"
#include "game/hunt/TypingText.h"
#include "game/state/GlobalScripts.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class LevelSetupTest : public GameFixture {
protected:
    // The seed is set before the load because the spots are drawn while the level is set up; the
    // same level and seed then give the same placing.
    KQ_LevelsContoller& loadLevel(int level, uint32_t seed = 1) {
        GlobalScripts::CurrLevelIndex = level;
        engine.random().seed(seed);
        EXPECT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
        frames(1);
        return *KQ_LevelsContoller::instance;
    }
    // The spot an animal was placed on (its agent then stands it on the navmesh, a little above).
    int spotOf(KQ_LevelsContoller& c, GameObject* animal) {
        // Matches within 1 cm on the ground plane but allows 0.5 m in height for the lift by the
        // agent. Gives -1 when the animal stands on no spot.
        for (size_t i = 0; i < c.RandomPostions.size(); ++i) {
            Vector3 d = c.RandomPostions[i]->transform()->position() - animal->transform()->position();
            if (std::hypot(d.x, d.z) < 1e-2f && std::abs(d.y) < 0.5f) return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(LevelSetupTest, EveryLevelPlacesItsAnimalsOnDistinctSpotsWithItsClockAndKillTarget) {
    for (int level = 0; level <= 15; ++level) {
        // A different seed per level, 100 to 115, varies the draws but keeps a failure repeatable.
        KQ_LevelsContoller& c = loadLevel(level, 100 + level);
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(static_cast<int>(c.Animals.size()), c.TargetCount[level]);
        std::set<int> spots;
        for (auto& a : c.Animals) {
            ASSERT_TRUE(a);
            int s = spotOf(c, a.get());
            ASSERT_GE(s, 0);
            EXPECT_EQ(c.isallocated[s], 1);
            // The set drops duplicates, so two animals on one spot leave it smaller than the
            // animal list.
            spots.insert(s);
        }
        EXPECT_EQ(spots.size(), c.Animals.size()) << "two animals share a spot";
        // An exact match after a frame has already run: the clock has not started counting down
        // yet.
        EXPECT_FLOAT_EQ(Timer::timemanager->time, c.TimeCount[level]);
        int kills = KQ_GamePlay_Handler::instance->kills[level];
        EXPECT_GE(kills, 1);
        EXPECT_LE(kills, c.TargetCount[level]) << "a kill target above the animal count cannot be met";
        // One entry per animal, because the infrared view reaches the organs by the animal's
        // index.
        EXPECT_EQ(c.AnimalLungs.size(), c.Animals.size());
    }
}

TEST_F(LevelSetupTest, PlacedAnimalsStandOnTheGroundWhereRaysFindThem) {
    KQ_LevelsContoller& c = loadLevel(7, 3);
    frames(1);  // a physics step places the new bodies
    for (auto& a : c.Animals) {
        Vector3 p = a->transform()->position();
        RaycastHit hit;
        // Cast from 30 above, the ray must meet the animal before the ground, which shows that its
        // colliders are where it stands.
        ASSERT_TRUE(Physics::raycast(p + Vector3(0, 30, 0), Vector3::down(), hit, 100.f));
        EXPECT_TRUE(hit.collider->transform()->isChildOf(a->transform())) << hit.collider->gameObject()->path();
        // The ground goes on round it (the terrain rises and falls: looked for from above).
        ASSERT_TRUE(Physics::raycast(p + Vector3(0, 30, 0) + a->transform()->forward() * 30.f, Vector3::down(), hit, 100.f));
        EXPECT_EQ(hit.collider->gameObject()->name(), "Terrain");
    }
}

TEST_F(LevelSetupTest, FirstLevelsDrawAmongTheFirstThreeSpotsThenScanOn) {
    // Level 0 places 2 animals: the first lands among the first three spots; the second, when its
    // draw hits the taken spot, scans on and can reach spot 3 but never further.
    std::set<int> secondSpots;
    // Forty seeds, so that both outcomes for the second animal, a free draw and a scan onwards,
    // have a chance to occur.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        KQ_LevelsContoller& c = loadLevel(0, seed);
        EXPECT_LT(spotOf(c, c.Animals[0].get()), 3) << "seed " << seed;
        secondSpots.insert(spotOf(c, c.Animals[1].get()));
    }
    // The set is sorted, so its last element is the furthest spot reached. Spot 3 needs the scan
    // to pass all of the first three; with only one other animal placed, nothing pushes it
    // further.
    EXPECT_LE(*secondSpots.rbegin(), 3);
    // With the first three taken, the scan goes on past them to the first free spot.
    KQ_LevelsContoller& c = loadLevel(0, 5);
    c.isallocated.assign(c.RandomPostions.size(), 0);
    // With all three drawable spots taken, any draw hits a taken one, so the result no longer
    // depends on the seed.
    c.isallocated[0] = c.isallocated[1] = c.isallocated[2] = 1;
    // One empty slot for EnemyGenerator(0) to fill; its argument is the index into this list.
    c.Animals.assign(1, Ref<GameObject>());
    c.EnemyGenerator(0);
    EXPECT_EQ(spotOf(c, c.Animals[0].get()), 3);
}

TEST_F(LevelSetupTest, MoreAnimalsThanSpotsStopsInsteadOfLooping) {
    KQ_LevelsContoller& c = loadLevel(0);
    // With no spot free, the search has to end by itself and leave the slot empty; a search that
    // kept drawing would hang the test.
    c.isallocated.assign(c.RandomPostions.size(), 1);
    c.Animals.assign(1, Ref<GameObject>());
    c.EnemyGenerator(0);
    EXPECT_FALSE(c.Animals[0]);
}

TEST_F(LevelSetupTest, AnAnimalCountBeyondTheSpotsPlacesOnePerSpotWithOneLogLine) {
    // The second value is the largest 32-bit int, so sizing a list or looping by the requested
    // count would show at once. The count has to be cut to the number of spots first.
    for (int asked : {200000, 2147483647}) {
        KQ_LevelsContoller& c = loadLevel(0);
        // The animals from the load are removed, and a frame is run, so that the placing starts
        // with an empty field.
        for (auto& a : c.Animals) Engine::current().destroy(a.get());
        frames(1);
        c.isallocated.assign(c.RandomPostions.size(), 0);
        c.Total_TargetCount = asked;
        // Discards earlier lines, so the single error counted below comes from this call and not
        // from the load.
        Log::takeRecent();
        c.Target_Instantiater();
        const std::vector<std::string> lines = Log::takeRecent();
        int errors = 0;
        // A match at position 0 means that the line starts with the prefix; the bool adds 0 or 1.
        for (const auto& l : lines) errors += l.rfind("error: ", 0) == 0;
        EXPECT_EQ(errors, 1) << asked;
        ASSERT_EQ(c.Animals.size(), c.RandomPostions.size()) << asked;
        for (auto& a : c.Animals) EXPECT_TRUE(a) << asked;
    }
}

TEST_F(LevelSetupTest, InfraredSwapsMaterialsFogAndMarkersForFifteenSeconds) {
    KQ_LevelsContoller& c = loadLevel(2);
    ASSERT_EQ(c.Animals.size(), 2u);
    auto skin = [&](size_t i) {
        return c.Animals[i]->transform()->getChild(0)->gameObject()->getComponent<SkinnedMeshRenderer>();
    };
    ASSERT_NE(skin(0), nullptr);
    Material* coat = skin(0)->sharedMaterial();
    // Starting without fog shows that the end of the view switches it on outright and does not
    // restore the earlier state.
    RenderSettings::setFog(false);  // an environment without fog
    auto* button = engine.find("Canvas/Hud/InfraredButton")->getComponent<Button>();
    c.Infra_Active(button);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(skin(0)->sharedMaterial(), c.DummyMaterials[0].get());
    EXPECT_EQ(skin(1)->sharedMaterial(), c.DummyMaterials[0].get());
    for (auto* organs : {&c.AnimalBrain, &c.AnimalHeart, &c.AnimalLungs})
        for (size_t i = 0; i < 2; ++i) EXPECT_TRUE((*organs)[i]->transform()->getChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(engine.find("players/FPSCamera")->getComponent<ColorTint>()->enabled());
    // 0.25 is exact in binary, so 60 steps add up to exactly 15 s and the view ends on the last
    // one, without rounding drift.
    frames(59, 0.25f);  // 14.75 s
    EXPECT_TRUE(c.isInfrared);
    frames(1, 0.25f);
    EXPECT_FALSE(c.isInfrared);
    EXPECT_TRUE(RenderSettings::fog()) << "fog comes back in every environment";
    // The skin gets the controller's standard material for the species; the coat it wore before is
    // not compared with it.
    EXPECT_EQ(skin(0)->sharedMaterial(), c.StandredMaterial[0].get());
    EXPECT_NE(coat, nullptr);
    EXPECT_TRUE(c.AnimalBrain[0]->transform()->getChild(0)->gameObject()->activeSelf()) << "markers stay";
    EXPECT_TRUE(button->interactable);
}

TEST_F(LevelSetupTest, LevelsOutsideTheSwapTableKeepTheirMaterialsAndDestroyedAnimalsAreSkipped) {
    KQ_LevelsContoller& c = loadLevel(5);
    auto* skin = c.Animals[0]->transform()->getChild(0)->gameObject()->getComponent<SkinnedMeshRenderer>();
    Material* before = skin->sharedMaterial();
    // Destroyed at once, leaving a dead entry in the middle of the list that Infra_Active must
    // step over.
    engine.destroyImmediate(c.Animals[1].get());
    // The button may be null. The fog still goes off on this level, so only the material swap
    // depends on the table.
    c.Infra_Active(nullptr);
    EXPECT_EQ(skin->sharedMaterial(), before);
    EXPECT_FALSE(RenderSettings::fog());
}

// Minutes are cut, seconds are rounded on their own and nothing is padded: 125.9 s is 2 minutes
// and 5.9 s, shown as 2:6, and 59.6 s shows as 0:60.
TEST(LevelClock, Readout) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{75, "1:15"}, {125.9f, "2:6"}, {59.6f, "0:60"}, {9.4f, "0:9"}, {0.2f, "0:0"}, {300, "5:0"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::readout(c.seconds), c.text) << c.seconds;
}

// The strings are compared character by character, with their uneven spacing, so a change to the
// wording or a space has to be made here too. Whole seconds print without a decimal point, while
// 90.5 keeps its fraction.
TEST(Briefing, TextsStandAsTheLevelsShowThem) {
    EXPECT_EQ(TypingText::briefing(0, 1, 120), "Hunt one  1 Stag that are showing on your map  With In 120 Seconds");
    EXPECT_EQ(TypingText::briefing(4, 2, 90.5f),
              "Hunt down2Bear that are showing on your map  With In 90.5Secondswith A HEART SHOT by using Infrared Button.");
    EXPECT_EQ(TypingText::briefing(9, 3, 220), "Hunt down  3 Wolf that are showing on your map With In 220 Seconds");
    // A level without a sentence of its own says level 0's, of its own animal.
    EXPECT_EQ(TypingText::briefing(15, 5, 300, "Deer"), "Hunt one  5 Deer that are showing on your map  With In 300 Seconds");
    // Level 3 has its own sentence with the animal written into it, so the species passed in is
    // ignored.
    EXPECT_EQ(TypingText::briefing(3, 1, 120, "Wolf"),
              "Hunt down  1 Stag that are showing on your map  With In 120Seconds With A Brain SHOT by using Infrared Button.");
    // A negative level gives an empty text and does not fall back to level 0's sentence.
    EXPECT_EQ(TypingText::briefing(-1, 5, 300, "Deer"), "");
}

}  // namespace
