/*
 * Runs a hunting level from briefing to end panel and on to the next scene. Its methods set
 * panels, time scale and the shared flags in GlobalScripts, while update shows the kill count and
 * fills the loading bar. Restart and next raise loading, and a full bar reloads the scene through
 * Loading_off; resume raises isresumeLoading, and a full bar only uncovers the game. Time scale,
 * kill count and level index are global and outlast the scene, so the methods that leave a level
 * put speed and kill count back before the load.
 */
#include "game/hunt/KQ_GamePlay_Handler.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/animals/DamageManager.h"
#include "game/menus/Guns_Selection_PP.h"
#include "game/menus/LevelSelection_PP.h"
#include "game/state/CustomAnalytics.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PlayerPrefManager_old.h"
#include "game/state/PrefKeys.h"

using namespace hunt;

Ref<KQ_GamePlay_Handler> KQ_GamePlay_Handler::instance;

namespace {
void setActive(const Ref<GameObject>& o, bool active) {
    if (o) o->setActive(active);
}
// "Active" as the player sees it: shown, parents included.
bool isActive(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
std::string levelText() { return std::to_string(GlobalScripts::CurrLevelIndex); }
// An index outside the list is ignored, so a gun without a matching bolt or dummy entry shows
// none.
void setActiveAt(const std::vector<Ref<GameObject>>& list, int i, bool active) {
    if (i >= 0 && i < static_cast<int>(list.size())) setActive(list[i], active);
}
}  // namespace

void KQ_GamePlay_Handler::awake() {
    instance = Ref<KQ_GamePlay_Handler>(this);
    isresumeLoading = false;
    setActive(ObjectivePanel, true);
    setActive(UICanvas, true);
    // All are hidden first, then the chosen gun is shown: with g_no 2, entry 2 of each list comes
    // up. Bolts are hidden by GunsModel's count, so a longer GunsBolt keeps its extra entries as
    // authored.
    for (size_t i = 0; i < GunsModel.size(); ++i) {
        setActive(GunsModel[i], false);
        setActiveAt(GunsBolt, static_cast<int>(i), false);
    }
    setActiveAt(GunsModel, Guns_Selection_PP::g_no, true);
    setActiveAt(GunsBolt, Guns_Selection_PP::g_no, true);
    for (auto& g : DummyGuns) setActive(g, false);
    setActiveAt(DummyGuns, Guns_Selection_PP::g_no, true);
    Log::info(" Selected Animal Name " + LevelSelection_PP::AnimalName + "  " + levelText());
}

void KQ_GamePlay_Handler::start() {
    setActive(ObjectivePanel, true);
    setActive(UICanvas, true);
}

int KQ_GamePlay_Handler::killTarget() const {
    int i = GlobalScripts::CurrLevelIndex;
    // A level without an entry has target 0, which Complete_level accepts with no kill at all.
    return i >= 0 && i < static_cast<int>(kills.size()) ? kills[i] : 0;
}

void KQ_GamePlay_Handler::update() {
    if (HuntedAnimal)
        HuntedAnimal->setText(std::to_string(DamageManager::KilledAnimal) + "/" + std::to_string(killTarget()));
    const float dt = Time::deltaTime();
    if (loading) {
        AudioListener::setPause(true);
        if (fillLoadingBar(dt)) {
            // Cleared before the routine starts, so the next frame cannot start a second one.
            loading = false;
            startRoutine(Loading_off());
        }
    }
    // The same bar after a pause, but it ends by hiding the panel and giving back the sound; the
    // level goes on without a reload.
    if (isresumeLoading) {
        AudioListener::setPause(true);
        if (fillLoadingBar(dt)) {
            isresumeLoading = false;
            if (loadingimage) loadingimage->setFillAmount(0);
            AudioListener::setPause(false);
            setActive(loadingPanel, false);
            setActive(minimap, true);
        }
    }
}

bool KQ_GamePlay_Handler::fillLoadingBar(float dt) {
    if (!loadingimage) {
        // Without a bar to fill the wait would never end: finish it at once.
        Log::error("KQ_GamePlay_Handler: no loadingimage in the scene");
        return true;
    }
    // A quarter per second makes 4 seconds for the whole bar. It runs on scaled time, so at the
    // 0.001 of a pause it would need 4000; the methods that start it set the scale back to 1
    // first.
    loadingimage->setFillAmount(loadingimage->fillAmount() + 0.25f * dt);
    return loadingimage->fillAmount() >= 1;
}

Routine KQ_GamePlay_Handler::Loading_off() {
    co_await seconds(0.5f);
    if (loadingimage) loadingimage->setFillAmount(0);
    loading = false;
    AudioListener::setPause(false);
    setActive(loadingPanel, false);
    // Loading the active scene again serves both restart and next: OnTapNext has already raised
    // CurrLevelIndex, which the new handler's killTarget reads.
    Engine::current().scenes().loadScene(Engine::current().scenes().activeName());
}

void KQ_GamePlay_Handler::OnObjectiveOk() {
    GlobalScripts::GameStarted = true;
    // The end of an earlier level may have left this flag set, and it survives a reload.
    GlobalScripts::timeOver = false;
    setActive(ObjectivePanel, false);
}

void KQ_GamePlay_Handler::Complete_level() {
    // Calls before the quota is met do nothing. With a target of 3, two kills return here and the
    // third ends the hunt.
    if (DamageManager::KilledAnimal < killTarget()) return;
    GlobalScripts::GameStarted = false;
    GlobalScripts::timeOver = true;
    // The panel waits 3 seconds under the name Lev_Com_Wait, which cancelPendingEnd uses to call
    // it off.
    invoke("Lev_Com_Wait", 3.f);
    const int level = GlobalScripts::CurrLevelIndex;
    if (level == 2 || level == 3) {
        invoke("Lev_Com_Wait", 3.f);
    } else if (level == 4) {
        Log::info("Level Failed");
        invoke("Lev_Com_Wait", 3.f);
    }
}

void KQ_GamePlay_Handler::Lev_Com_Wait() { Level_Completed(); }

void KQ_GamePlay_Handler::Level_Completed() {
    Time::setTimeScale(0.001f);
    // A level below Unlocked opens nothing new: finishing level 2 with Unlocked at 2 makes it 3,
    // and replaying level 1 or 2 afterwards leaves it at 3.
    if (Prefs::GetInt(PrefKeys::Unlocked) <= GlobalScripts::CurrLevelIndex)
        Prefs::SetInt(PrefKeys::Unlocked, Prefs::GetInt(PrefKeys::Unlocked) + 1);
    setActive(minimap, false);
    setActive(levelCompletePanel, true);
    Prefs::SetInt(PrefKeys::Pressed, 1);
    CustomAnalytics::logLevelStarted("GamePlay_Success", levelText());
}

// Unlike Level_Completed it stores nothing in Prefs, so the unlocked levels stay as they are.
void KQ_GamePlay_Handler::Level_Failed() {
    // A level fails once: the clock running out behind a death's panel, or a second failure the
    // scene calls for, finds it failed already.
    if (failed_) return;
    failed_ = true;
    // Whatever failed it, the level has ended as a time-out ends it: the clock stops, and the
    // rifle (which brings normal speed back while the hunt runs) leaves the game frozen.
    GlobalScripts::timeOver = true;
    Time::setTimeScale(0.0001f);
    setActive(levelFailedPanel, true);
    CustomAnalytics::logLevelStarted("GamePlay_Fail", levelText());
}

// Puts up the message that Lev_Fail_Wait takes down again once the failure panel is shown.
void KQ_GamePlay_Handler::Lev_Fail_Text() {
    if (isActive(CrossHair_Image)) setActive(CrossHair_Image, false);
    if (failedText) {
        failedText->gameObject()->setActive(true);
        failedText->setText("Sorry You Failed to Shoot the Target Point");
    }
}

void KQ_GamePlay_Handler::Lev_Fail_Wait() {
    Level_Failed();
    if (failedText) failedText->gameObject()->setActive(false);
}

void KQ_GamePlay_Handler::OnTapPause() {
    GlobalScripts::GameStarted = false;
    Time::setTimeScale(0.001f);
    setActive(pausedPanel, true);
    CustomAnalytics::logLevelStarted("GamePlay_Pause", levelText());
}

void KQ_GamePlay_Handler::OnTapResume() {
    GlobalScripts::GameStarted = true;
    // Speed comes back before the bar starts, because the bar fills on game time; the sound
    // returns when update finds it full.
    Time::setTimeScale(1);
    setActive(pausedPanel, false);
    setActive(loadingPanel, true);
    isresumeLoading = true;
    // The interstitial advert at this moment comes with the ad manager.
}

void KQ_GamePlay_Handler::cancelPendingEnd() {
    // A completion still waiting out its 3 seconds (or a failure scheduled by the scene) would
    // freeze the game at its own time scale in the middle of the loading bar that follows.
    cancelInvoke("Lev_Com_Wait");
    cancelInvoke("Lev_Fail_Wait");
}

void KQ_GamePlay_Handler::OnTapNext() {
    cancelPendingEnd();
    Time::setTimeScale(1);
    // Index 14 goes on to 15 through the loading bar; at 15 the scene after the last level loads
    // at once.
    if (GlobalScripts::CurrLevelIndex < 15) {
        setActive(successPanel, false);
        DamageManager::KilledAnimal = 0;
        GlobalScripts::CurrLevelIndex += 1;
        setActive(loadingPanel, true);
        loading = true;
    } else {
        DamageManager::KilledAnimal = 0;
        Engine::current().scenes().loadScene(SceneNames::AfterLastLevel);
    }
    // Logged after the step, so the text carries the new index.
    CustomAnalytics::logLevelStarted("GamePlay_Next", levelText());
    Log::info("Unlock Levevels NO Main End" + std::to_string(Prefs::GetInt(PrefKeys::Unlocked)));
}

bool KQ_GamePlay_Handler::anyEndPanelActive() const {
    return isActive(successPanel) || isActive(failedPanel) || isActive(pausedPanel);
}

// Wider than anyEndPanelActive: the briefing and the two level-end panels count too.
bool KQ_GamePlay_Handler::panelShown() const {
    return isActive(ObjectivePanel) || isActive(pausedPanel) || isActive(levelFailedPanel) ||
           isActive(levelCompletePanel) || anyEndPanelActive();
}

// A running restart load also makes this false. isresumeLoading needs no test, since OnTapResume
// hides pausedPanel before raising it.
bool KQ_GamePlay_Handler::pauseShownAlone() const {
    return isActive(pausedPanel) && !isActive(ObjectivePanel) && !isActive(levelFailedPanel) &&
           !isActive(levelCompletePanel) && !isActive(successPanel) && !isActive(failedPanel) && !loading;
}

void KQ_GamePlay_Handler::hideEndPanelsShowLoading() {
    setActive(successPanel, false);
    setActive(failedPanel, false);
    setActive(pausedPanel, false);
    setActive(loadingPanel, true);
}

void KQ_GamePlay_Handler::OnTapRestart() {
    cancelPendingEnd();
    Time::setTimeScale(1);
    CustomAnalytics::logLevelStarted("GamePlay_Restart", levelText());
    if (anyEndPanelActive()) hideEndPanelsShowLoading();
    // update does the rest: it fills the bar, then Loading_off reloads the same level, since
    // CurrLevelIndex is untouched.
    loading = true;
    DamageManager::KilledAnimal = 0;
}

void KQ_GamePlay_Handler::OnTapRestart_Success() {
    cancelPendingEnd();
    Time::setTimeScale(1);
    DamageManager::KilledAnimal = 0;
    // No bar here: the scene reloads at once with the same level index.
    Engine::current().scenes().loadScene(Engine::current().scenes().activeName());
}

void KQ_GamePlay_Handler::OnTapHome() {
    cancelPendingEnd();
    Time::setTimeScale(1);
    DamageManager::KilledAnimal = 0;
    if (anyEndPanelActive()) hideEndPanelsShowLoading();
    loading = true;
    Engine::current().scenes().loadScene(SceneNames::MainMenu);
    CustomAnalytics::logLevelStarted("GamePlay_Home", levelText());
}

// Shows label and amount, pays the coins and has text_off hide both after 2.5 seconds. The popup
// appears even when there is no wallet; the missing payment is then logged. Either text object may
// be absent.
void KQ_GamePlay_Handler::showPopup(const char* label, const char* amount, int coins) {
    setActive(hitText, true);
    setActive(ScoreText, true);
    if (hitText)
        if (auto* t = hitText->getComponent<Text>()) t->setText(label);
    if (ScoreText)
        if (auto* t = ScoreText->getComponent<Text>()) t->setText(amount);
    if (PlayerPrefManager_old::instance)
        PlayerPrefManager_old::instance->SetGameCoins(coins);
    else
        Log::error("shot popup: no wallet in the scene; " + std::to_string(coins) + " coins not added");
    invoke("text_off", 2.5f);
}

// The amount shown and the coins paid are separate arguments, so changing a prize means changing
// both.
void KQ_GamePlay_Handler::HeadShotScore() { showPopup("HEAD SHOT", "$100", 100); }
void KQ_GamePlay_Handler::BodyShotScore() { showPopup("BODY SHOT", "$50", 50); }
void KQ_GamePlay_Handler::BrainShotScore() { showPopup("BRAIN SHOT", "$200", 200); }
void KQ_GamePlay_Handler::HeartShotScore() { showPopup("HEART SHOT", "$100", 100); }
void KQ_GamePlay_Handler::LungsShotScore() { showPopup("LUNGS SHOT", "$150", 150); }

// Hides nothing at once; it schedules text_off.
void KQ_GamePlay_Handler::hitText_Off() { invoke("text_off", 2.5f); }

void KQ_GamePlay_Handler::text_off() {
    setActive(hitText, false);
    setActive(ScoreText, false);
}

void KQ_GamePlay_Handler::describe(TypeBuilder<KQ_GamePlay_Handler>& t) {
    using H = KQ_GamePlay_Handler;
    t.field("successPanel", &H::successPanel)
        .field("levelCompletePanel", &H::levelCompletePanel)
        .field("levelFailedPanel", &H::levelFailedPanel)
        .field("failedPanel", &H::failedPanel)
        .field("pausedPanel", &H::pausedPanel)
        .field("loadingPanel", &H::loadingPanel)
        .field("BloodImage", &H::BloodImage)
        .field("UICanvas", &H::UICanvas)
        .field("ObjectivePanel", &H::ObjectivePanel)
        .field("minimap", &H::minimap)
        .field("GunsModel", &H::GunsModel)
        .field("DummyGuns", &H::DummyGuns)
        .field("GunsBolt", &H::GunsBolt)
        .field("hitText", &H::hitText)
        .field("ScoreText", &H::ScoreText)
        .field("HuntedAnimal", &H::HuntedAnimal)
        .field("loading", &H::loading)
        .field("loadingimage", &H::loadingimage)
        .field("kills", &H::kills)
        .field("failedText", &H::failedText)
        .field("CrossHair_Image", &H::CrossHair_Image)
        .field("isresumeLoading", &H::isresumeLoading);
    // Methods started by a delayed call are listed too: Lev_Com_Wait, Lev_Fail_Wait and text_off
    // are spelled here as in the invoke and cancelInvoke calls, so a rename touches both places.
    t.op("Complete_level", &H::Complete_level)
        .op("Level_Failed", &H::Level_Failed)
        .op("hitText_Off", &H::hitText_Off)
        .op("OnObjectiveOk", &H::OnObjectiveOk)
        .op("OnTapPause", &H::OnTapPause)
        .op("OnTapResume", &H::OnTapResume)
        .op("OnTapNext", &H::OnTapNext)
        .op("OnTapRestart", &H::OnTapRestart)
        .op("OnTapRestart_Success", &H::OnTapRestart_Success)
        .op("OnTapHome", &H::OnTapHome)
        .op("HeadShotScore", &H::HeadShotScore)
        .op("BodyShotScore", &H::BodyShotScore)
        .op("BrainShotScore", &H::BrainShotScore)
        .op("HeartShotScore", &H::HeartShotScore)
        .op("LungsShotScore", &H::LungsShotScore)
        .op("Lev_Fail_Text", &H::Lev_Fail_Text)
        .op("Lev_Fail_Wait", &H::Lev_Fail_Wait)
        .op("Lev_Com_Wait", &H::Lev_Com_Wait)
        .op("Level_Completed", &H::Level_Completed)
        .op("text_off", &H::text_off)
        .op("Loading_off", &H::Loading_off);
    t.staticField("instance", &H::instance);
}
