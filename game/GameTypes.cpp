#include "game/GameTypes.h"

#include "engine/core/Statics.h"
#include "engine/core/TypeRegistry.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_Game_Handle.h"
#include "game/hunt/KQ_LevelsContoller.h"
#include "game/hunt/LiveScene.h"
#include "game/hunt/TimeManager.h"
#include "game/hunt/Timer.h"
#include "game/hunt/TypingText.h"
#include "game/menus/Guns_Selection_PP.h"
#include "game/menus/LevelSelection_PP.h"
#include "game/menus/MenuLauncher.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PlayerPrefManager.h"
#include "game/state/PlayerPrefManager_old.h"

using namespace hunt;

void registerGameTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<PlayerPrefManager_old>();
    types.add<PlayerPrefManager>();
    types.add<KQ_GamePlay_Handler>();
    types.add<KQ_LevelsContoller>();
    types.add<Timer>();
    types.add<TypingText>();
    types.add<TimeManager>();
    types.add<LiveScene>();
    types.add<MenuLauncher>();
    types.add<SceneForwarder>();

    Statics& s = Statics::global();
    s.add("GlobalScripts", "CurrLevelIndex", &GlobalScripts::CurrLevelIndex);
    s.add("GlobalScripts", "GameStarted", &GlobalScripts::GameStarted);
    s.add("GlobalScripts", "timeOver", &GlobalScripts::timeOver);
    s.add("KQ_Game_Handle", "Forest", &KQ_Game_Handle::Forest);
    s.add("KQ_Game_Handle", "Desert", &KQ_Game_Handle::Desert);
    s.add("KQ_Game_Handle", "Mountain", &KQ_Game_Handle::Mountain);
    s.add("KQ_Game_Handle", "Snow", &KQ_Game_Handle::Snow);
    s.add("Guns_Selection_PP", "g_no", &Guns_Selection_PP::g_no);
    s.add("LevelSelection_PP", "AnimalName", &LevelSelection_PP::AnimalName);
    s.add("DamageManager", "KilledAnimal", &DamageManager::KilledAnimal);
    s.add("KQ_GamePlay_Handler", "instance", &KQ_GamePlay_Handler::instance);
    s.add("KQ_LevelsContoller", "instance", &KQ_LevelsContoller::instance);
    s.add("Timer", "timemanager", &Timer::timemanager);
    s.add("PlayerPrefManager_old", "instance", &PlayerPrefManager_old::instance);
    s.add("PlayerPrefManager", "instance", &PlayerPrefManager::instance);
}
