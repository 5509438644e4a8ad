/*
 * Adds the level statics and both wallet components to the process-wide type registry.
 */
#include "game/state/StateTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/state/GlobalScripts.h"
#include "game/state/PlayerPrefManager.h"
#include "game/state/PlayerPrefManager_old.h"

using namespace hunt;

void registerStateTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<GlobalScripts>();
    types.add<PlayerPrefManager_old>();
    types.add<PlayerPrefManager>();
}
