/*
 * Readies the menu and moves between scenes: start loads the saved mission index and restores time
 * and sound, and Play opens the hunt.
 */
#include "game/menus/MenuLauncher.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PrefKeys.h"

using namespace hunt;

void MenuLauncher::start() {
    GlobalScripts::CurrLevelIndex = Prefs::GetInt(PrefKeys::CurrentMission, 0);
    // Timer's awake leaves the scale near zero, and it outlives the scene.
    Time::setTimeScale(1);
    // Leaving the hunt through Home leaves its loading pause on; the menu has sound.
    AudioListener::setPause(false);
}

void MenuLauncher::Play() { Engine::current().scenes().loadScene(SceneNames::Hunt); }

void MenuLauncher::describe(TypeBuilder<MenuLauncher>& t) { t.op("Play", &MenuLauncher::Play); }

// Loads on start, without waiting for input.
void SceneForwarder::start() { Engine::current().scenes().loadScene(sceneName); }

void SceneForwarder::describe(TypeBuilder<SceneForwarder>& t) { t.field("sceneName", &SceneForwarder::sceneName); }
