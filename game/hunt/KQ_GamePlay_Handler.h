#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The flow controller of the hunting scene: briefing, kill count, success and failure, pause and
// resume, Next, Restart and Home with the loading bar, and the shot popup lines.
class KQ_GamePlay_Handler : public hunt::Component {
    HUNT_COMPONENT(KQ_GamePlay_Handler)
public:
    static hunt::Ref<KQ_GamePlay_Handler> instance;

    hunt::Ref<hunt::GameObject> successPanel;
    hunt::Ref<hunt::GameObject> levelCompletePanel;
    hunt::Ref<hunt::GameObject> levelFailedPanel;
    hunt::Ref<hunt::GameObject> failedPanel;
    hunt::Ref<hunt::GameObject> pausedPanel;
    hunt::Ref<hunt::GameObject> loadingPanel;
    hunt::Ref<hunt::GameObject> BloodImage;
    hunt::Ref<hunt::GameObject> UICanvas;
    hunt::Ref<hunt::GameObject> ObjectivePanel;
    hunt::Ref<hunt::GameObject> minimap;
    std::vector<hunt::Ref<hunt::GameObject>> GunsModel;
    std::vector<hunt::Ref<hunt::GameObject>> DummyGuns;
    std::vector<hunt::Ref<hunt::GameObject>> GunsBolt;
    hunt::Ref<hunt::GameObject> hitText;
    hunt::Ref<hunt::GameObject> ScoreText;
    hunt::Ref<hunt::Text> HuntedAnimal;
    bool loading = false;
    hunt::Ref<hunt::Image> loadingimage;
    std::vector<int> kills;
    hunt::Ref<hunt::Text> failedText;
    hunt::Ref<hunt::GameObject> CrossHair_Image;
    bool isresumeLoading = false;

    void awake() override;
    void start() override;
    void update() override;

    // Called by other parts of the game.
    void Complete_level();
    void Level_Failed();
    void hitText_Off();

    // Bound to scene controls.
    void OnObjectiveOk();
    void OnTapPause();
    void OnTapResume();
    void OnTapNext();
    void OnTapRestart();
    void OnTapRestart_Success();
    void OnTapHome();
    void HeadShotScore();
    void BodyShotScore();
    void BrainShotScore();
    void HeartShotScore();
    void LungsShotScore();
    void Lev_Fail_Text();
    void Lev_Fail_Wait();

    // Invoked by name after a delay, or started as a routine.
    void Lev_Com_Wait();
    void Level_Completed();
    void text_off();
    hunt::Routine Loading_off();

    // The kill target of the running level (0 when the table has no entry for it).
    int killTarget() const;
    // A panel that waits on the player's pointer is up: the briefing, the pause, the level's end.
    bool panelShown() const;
    // The pause panel is up with no other panel over the hunt (briefing, level end) and no
    // reload under way: Escape may resume as the panel's Resume button does.
    bool pauseShownAlone() const;

    static void describe(hunt::TypeBuilder<KQ_GamePlay_Handler>& t);

private:
    bool failed_ = false;  // Level_Failed has run in this scene
    void showPopup(const char* label, const char* amount, int coins);
    // Adds this frame's share to the loading bar; true once it is full.
    bool fillLoadingBar(float dt);
    bool anyEndPanelActive() const;
    // Restart, Next and Home: the level's end that is still to come is called off.
    void cancelPendingEnd();
    void hideEndPanelsShowLoading();
};
