/*
 * Hands out the wallet: the remembered one first, then null without an engine, a new bare one
 * without a scene, and otherwise whatever a search by type finds.
 */
#include "game/state/PlayerPrefManager_old.h"

using namespace hunt;

PlayerPrefManager_old* PlayerPrefManager_old::Instance() {
    if (instance) return instance.get();
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        Log::error("PlayerPrefManager_old: no engine is running");
        return nullptr;
    }
    if (!engine->activeScene()) {
        // The lookup has nowhere to look: make a bare wallet and remember it.
        Log::error("PlayerPrefManager_old: no scene is loaded");
        instance = Ref<PlayerPrefManager_old>(
            engine->createObject("PlayerPrefManager_old")->addComponent<PlayerPrefManager_old>());
        return instance.get();
    }
    // When the search finds none, `instance` stays empty and the next call searches again.
    instance = Ref<PlayerPrefManager_old>(engine->findObjectOfType<PlayerPrefManager_old>());
    return instance.get();
}
