/*
 * Finds the wallet component through the running engine on first use and keeps it in `instance`;
 * without an engine nothing is looked up.
 */
#include "game/state/PlayerPrefManager.h"

using namespace hunt;

PlayerPrefManager* PlayerPrefManager::Instance() {
    if (!instance)
        if (Engine* engine = Engine::currentOrNull())
            instance = Ref<PlayerPrefManager>(engine->findObjectOfType<PlayerPrefManager>());
    return instance.get();
}
