#include "game/animals/CheckAIWorking.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/animals/AnimalAI.h"

using namespace hunt;

void CheckAIWorking::update() {
    // Components come and go only when the object structure changes: asked again only then.
    const uint64_t now = GameObject::structureVersion();
    if (now == checkedAt_) return;
    checkedAt_ = now;
    if (getComponent<AnimalAI>()) return;
    Engine::current().destroy(gameObject());
    Log::info("Destroy ForceFully");
}
