// What the player reads on the hunting scene's screens: no two texts shown at once share a
// rectangle, on the briefing, while hunting, on the pause and on either end of the level; the
// on-screen touch controls cover nothing of the hunt's own and none another.
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/Timer.h"
#include "game/state/GlobalScripts.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class HuntPanelsLayoutTest : public GameFixture {
protected:
    KQ_GamePlay_Handler& load() {
        GlobalScripts::CurrLevelIndex = 0;
        EXPECT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
        frames(100);  // the briefing has typed its line
        return *KQ_GamePlay_Handler::instance;
    }
    static bool meet(const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    Rect rectOf(const char* path) {
        GameObject* o = engine.activeScene()->findByPath(path);
        EXPECT_TRUE(o) << path;
        return o ? o->getComponent<RectTransform>()->screenRect() : Rect{};
    }
    // Every pair of shown, non-empty texts whose rectangles meet, as "A / B".
    std::vector<std::string> overlapping() {
        engine.system<UiSystem>()->refreshLayout();
        struct Shown {
            std::string path;
            Rect r;
        };
        std::vector<Shown> shown;
        for (GameObject* root : engine.activeScene()->rootObjects())
            for (Text* t : root->getComponentsInChildren<Text>())
                if (t->isActiveAndEnabled() && !t->text().empty())
                    if (auto* rt = t->getComponent<RectTransform>())
                        shown.push_back({t->gameObject()->path(), rt->screenRect()});
        std::vector<std::string> out;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Rect &a = shown[i].r, &b = shown[j].r;
                if (meet(a, b))
                    out.push_back(shown[i].path + " / " + shown[j].path);
            }
        return out;
    }
};

TEST_F(HuntPanelsLayoutTest, ShownTextsDoNotOverlap) {
    using Overlaps = std::vector<std::string>;
    KQ_GamePlay_Handler& h = load();
    EXPECT_EQ(overlapping(), Overlaps{}) << "briefing";
    h.OnObjectiveOk();
    frames(2);
    EXPECT_EQ(overlapping(), Overlaps{}) << "hunting";
    h.OnTapPause();
    frames(2);
    EXPECT_EQ(overlapping(), Overlaps{}) << "pause";
    h.OnTapResume();
    frames(300);
    // The clock runs out: "TIME UP" comes up with the failed panel.
    Timer::timemanager->time = 0.1f;
    frames(20);
    ASSERT_TRUE(GlobalScripts::timeOver);
    EXPECT_EQ(overlapping(), Overlaps{}) << "time up";

    KQ_GamePlay_Handler& again = load();
    again.OnObjectiveOk();
    frames(2);
    DamageManager::KilledAnimal = 1;
    again.Complete_level();
    frames(200);
    ASSERT_TRUE(engine.activeScene()->findByPath("Canvas/LevelCompletePanel")->activeSelf());
    EXPECT_EQ(overlapping(), Overlaps{}) << "level complete";
}

TEST_F(HuntPanelsLayoutTest, TouchControlsCoverNothingOfTheHuntAndNoneAnother) {
    engine.system<InputSystem>()->state().touchScreen = true;
    load().OnObjectiveOk();
    // Everything that can be up while hunting: the health bars once hurt, the zoom slider once
    // the scope is raised.
    for (const char* shown : {"Canvas/Hud/PlayerHealth", "Canvas/Hud/EnemyHealth", "Canvas/Hud/InfraredButton",
                              "Canvas/TouchControls/ZoomSlider"})
        engine.activeScene()->findByPath(shown)->setActive(true);
    frames(2);
    engine.system<UiSystem>()->refreshLayout();
    GameObject* controls = engine.activeScene()->findByPath("Canvas/TouchControls");
    ASSERT_TRUE(controls->activeInHierarchy());
    struct Control {
        std::string path;
        Rect r;
    };
    std::vector<Control> touch;
    for (Transform* c : controls->transform()->children())
        if (c->gameObject()->activeSelf() && c->gameObject()->getComponent<Image>() && c->gameObject()->name() != "MoveKnob")
            touch.push_back({c->gameObject()->path(), c->gameObject()->getComponent<RectTransform>()->screenRect()});
    ASSERT_GE(touch.size(), 9u);
    const Rect stick = rectOf("Canvas/TouchControls/MoveArea");
    EXPECT_GT(stick.width, 200) << "the stick is laid over its touch area";
    for (const char* needed : {"Canvas/Hud/Minimap", "Canvas/Hud/HuntedAnimal", "Canvas/Hud/TimerText",
                               "Canvas/Hud/PauseButton", "Canvas/Hud/InfraredButton", "Canvas/Hud/CrossHair",
                               "Canvas/Hud/PlayerHealth", "Canvas/Hud/EnemyHealth"}) {
        const Rect r = rectOf(needed);
        for (const Control& c : touch) EXPECT_FALSE(meet(c.r, r)) << c.path << " covers " << needed;
    }
    for (size_t i = 0; i < touch.size(); ++i)
        for (size_t j = i + 1; j < touch.size(); ++j)
            EXPECT_FALSE(meet(touch[i].r, touch[j].r)) << touch[i].path << " / " << touch[j].path;
}

}  // namespace
