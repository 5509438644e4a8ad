// What the player reads on the hunting scene's screens: no two texts shown at once share a
// rectangle, on the briefing, while hunting, on the pause and on either end of the level.
#include <string>
#include <vector>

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
                if (a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax())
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

}  // namespace
