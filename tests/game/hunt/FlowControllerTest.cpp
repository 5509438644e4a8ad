/*
 * Drives the flow of the hunting scene by calling the handler's methods directly and then reading
 * what they leave behind: HUD texts and panels, saved preferences, the time scale and the
 * analytics events. The level index, the selected gun and some preferences are set before the
 * scene loads, since the tests check what the loaded scene made of them. The kill count is static
 * and outlives a load, so a test that sets it must also clear it. Delayed effects are checked by
 * running frames up to and past the end of their wait.
 */
#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_LevelsContoller.h"
#include "game/menus/Guns_Selection_PP.h"
#include "game/state/GlobalScripts.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class FlowControllerTest : public GameFixture {
protected:
    // Loads the real hunting scene at this level and runs one frame. Take the handler from the
    // latest call, as each load brings a new scene.
    KQ_GamePlay_Handler& load(int level) {
        GlobalScripts::CurrLevelIndex = level;
        EXPECT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
        frames(1);
        return *KQ_GamePlay_Handler::instance;
    }
    // The path must exist and carry a Text, since neither is checked before use.
    std::string text(const char* path) { return engine.activeScene()->findByPath(path)->getComponent<Text>()->text(); }
    // Reads the object's own flag, so a hidden parent makes no difference to the answer.
    bool active(const char* path) { return engine.activeScene()->findByPath(path)->activeSelf(); }
    // Copies the events logged after an earlier size of the list. Take that size just before the
    // step under test, or events from loading are mixed in.
    std::vector<std::string> eventsSince(size_t from) {
        const auto& all = analytics().events();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

TEST_F(FlowControllerTest, PopupsShowTheirLineAddCoinsAndHide) {
    struct Case {
        // A member pointer lets one loop body call all five popup methods.
        void (KQ_GamePlay_Handler::*op)();
        const char* label;
        const char* amount;
        int coins;
    } cases[] = {
        {&KQ_GamePlay_Handler::HeadShotScore, "HEAD SHOT", "$100", 100},
        {&KQ_GamePlay_Handler::BodyShotScore, "BODY SHOT", "$50", 50},
        {&KQ_GamePlay_Handler::BrainShotScore, "BRAIN SHOT", "$200", 200},
        {&KQ_GamePlay_Handler::HeartShotScore, "HEART SHOT", "$100", 100},
        {&KQ_GamePlay_Handler::LungsShotScore, "LUNGS SHOT", "$150", 150},
    };
    KQ_GamePlay_Handler& h = load(0);
    frames(100);  // the briefing sets the time scale back to 1
    int total = 0;
    for (const Case& c : cases) {
        (h.*c.op)();
        // Coins accumulate over the popups: 100, 150, 350, 450, then 600.
        total += c.coins;
        EXPECT_TRUE(active("Canvas/Hud/HitText"));
        EXPECT_EQ(text("Canvas/Hud/HitText"), c.label);
        EXPECT_EQ(text("Canvas/Hud/ScoreText"), c.amount);
        EXPECT_EQ(prefs().getInt("Coins"), total);
        // 145 frames leave the popup up and 6 more, 151 in all or 2.52 s, take it down, which
        // brackets a wait of about 2.5 s.
        frames(145, 1.f / 60);  // 2.42 s
        EXPECT_TRUE(active("Canvas/Hud/ScoreText")) << c.label;
        frames(6, 1.f / 60);
        EXPECT_FALSE(active("Canvas/Hud/HitText")) << c.label;
        EXPECT_FALSE(active("Canvas/Hud/ScoreText")) << c.label;
    }
    // The scoring of the bullet fills the lines itself and only asks for them to be hidden.
    engine.activeScene()->findByPath("Canvas/Hud/HitText")->setActive(true);
    // Only hides, after the same wait, which is why the text is switched on by hand first.
    h.hitText_Off();
    frames(151, 1.f / 60);
    EXPECT_FALSE(active("Canvas/Hud/HitText"));
}

TEST_F(FlowControllerTest, TheSelectedGunAndItsBoltAndDummyAreTheOnlyOnesShown) {
    // The number is an index shared by the three lists, so model, bolt and dummy at position 3
    // belong together.
    Guns_Selection_PP::g_no = 3;
    KQ_GamePlay_Handler& h = load(0);
    for (size_t i = 0; i < h.GunsModel.size(); ++i) {
        EXPECT_EQ(h.GunsModel[i]->activeSelf(), i == 3) << i;
        EXPECT_EQ(h.GunsBolt[i]->activeSelf(), i == 3) << i;
        EXPECT_EQ(h.DummyGuns[i]->activeSelf(), i == 3) << i;
    }
}

TEST_F(FlowControllerTest, FailureTextAndWait) {
    KQ_GamePlay_Handler& h = load(0);
    h.Lev_Fail_Text();
    EXPECT_FALSE(active("Canvas/Hud/CrossHair"));
    EXPECT_TRUE(active("Canvas/Hud/FailedText"));
    EXPECT_EQ(text("Canvas/Hud/FailedText"), "Sorry You Failed to Shoot the Target Point");
    // Taken after Lev_Fail_Text so that the one event expected below is Lev_Fail_Wait's own.
    size_t before = analytics().events().size();
    h.Lev_Fail_Wait();
    EXPECT_FALSE(active("Canvas/Hud/FailedText"));
    EXPECT_TRUE(active("Canvas/LevelFailedPanel"));
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.0001f);
    EXPECT_EQ(eventsSince(before), std::vector<std::string>{"level_started_GamePlay_Fail_0"});
}

// Four calls give three events, because resuming logs nothing. Next logs 7 after loading level 6:
// the index has gone up by the time the event is written, and Home then logs the raised index too.
TEST_F(FlowControllerTest, EveryFlowStepLogsItsEventWithTheLevelIndex) {
    KQ_GamePlay_Handler& h = load(6);
    size_t before = analytics().events().size();
    h.OnTapPause();
    h.OnTapResume();
    h.OnTapRestart();
    h.OnTapNext();
    EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"level_started_GamePlay_Pause_6",
                                                             "level_started_GamePlay_Restart_6",
                                                             "level_started_GamePlay_Next_7"}));
    before = analytics().events().size();
    h.OnTapHome();
    EXPECT_EQ(eventsSince(before), std::vector<std::string>{"level_started_GamePlay_Home_7"});
    EXPECT_TRUE(engine.scenes().loadPending()) << "Home asks for the menu before it logs";
}

// Unlocked rises by one when the completed level equals it (5 to 6, 4 to 5) and stays when a lower
// level is replayed (3 with 5 unlocked). Levels 3 and 4 both log two events, yet on level 4
// Unlocked still goes up only once.
TEST_F(FlowControllerTest, CompletionRaisesUnlockedOnlyFromTheHighestLevelAndRunsTwiceOnIndexFour) {
    struct Case {
        int level, unlockedBefore, unlockedAfter;
        size_t successEvents;
    } cases[] = {{3, 5, 5, 2}, {5, 5, 6, 1}, {4, 4, 5, 2}};
    for (const Case& c : cases) {
        prefs().setInt("Unlocked", c.unlockedBefore);
        KQ_GamePlay_Handler& h = load(c.level);
        frames(150);
        h.OnObjectiveOk();
        // Completion is tried with exactly the required kills.
        DamageManager::KilledAnimal = h.killTarget();
        size_t before = analytics().events().size();
        // Empties the log so that a "Level Failed" line found below can only come from
        // Complete_level. It is looked for before any frame runs, so the line must be written
        // within the call itself.
        Log::takeRecent();
        h.Complete_level();
        if (c.level == 4) {
            bool sawLine = false;
            for (const auto& l : Log::takeRecent()) sawLine |= (l == "Level Failed");
            EXPECT_TRUE(sawLine);
        }
        // Just over 3 s, which lets the delayed part of the completion finish before the results
        // are read.
        frames(181);
        EXPECT_EQ(prefs().getInt("Unlocked"), c.unlockedAfter) << "level " << c.level;
        EXPECT_EQ(eventsSince(before).size(), c.successEvents) << "level " << c.level;
        // The count is static, and left at the target it would carry over into the next case.
        DamageManager::KilledAnimal = 0;
    }
}

TEST_F(FlowControllerTest, TemplatesAndInfraredMaterialsByLevel) {
    struct Case {
        int level;
        const char* animal;
        int materialEntry;  // -1: unchanged
    } cases[] = {{0, "Stag(Clone)", 0}, {3, "Stag(Clone)", 0}, {4, "Bear(Clone)", 1}, {9, "Wolf(Clone)", -1}};
    for (const Case& c : cases) {
        load(c.level);
        KQ_LevelsContoller& levels = *KQ_LevelsContoller::instance;
        ASSERT_FALSE(levels.Animals.empty());
        EXPECT_EQ(levels.Animals[0]->name(), c.animal) << "level " << c.level;
        // The skin is expected on the animal's first child, so the order of children in the prefab
        // matters.
        auto* skin = levels.Animals[0]->transform()->getChild(0)->gameObject()->getComponent<SkinnedMeshRenderer>();
        // Read before the swap, because level 9 has no entry and must keep this very material.
        Material* before = skin->sharedMaterial();
        levels.Infra_Active(nullptr);
        Material* expected = c.materialEntry < 0 ? before : levels.DummyMaterials[c.materialEntry].get();
        EXPECT_EQ(skin->sharedMaterial(), expected) << "level " << c.level;
    }
}

TEST_F(FlowControllerTest, TheInfraredHintPlaysOnlyUntilTheButtonWasUsed) {
    for (int pressed : {0, 1}) {
        // Written before the load, since the hint's state is checked right after it.
        prefs().setInt("Pressed", pressed);
        load(2);
        auto* hint = engine.activeScene()->findByPath("Canvas/Hud/InfraredButton")->getComponent<Animator>();
        EXPECT_EQ(hint->enabled(), pressed == 0) << "Pressed " << pressed;
    }
}

}  // namespace
