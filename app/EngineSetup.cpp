#include "app/EngineSetup.h"

#include "app/BuildList.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetRegistry.h"
#include "engine/prefs/Prefs.h"

namespace hunt {

void setUpEngine(Engine& engine, const std::string& packagedFolder, std::unique_ptr<PrefStore> prefs) {
    engine.scenes().setDataFolder(packagedFolder);
    engine.assets().setDataFolder(packagedFolder);
    engine.scenes().setBuildList(gameBuildList());
    if (prefs) engine.addSystem(std::make_unique<PrefsSystem>(std::move(prefs)));
}

}  // namespace hunt
