#include "game/animals/CheckAIWorking.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/animals/AnimalAI.h"

using namespace hunt;

void CheckAIWorking::update() {
    if (getComponent<AnimalAI>()) return;
    Engine::current().destroy(gameObject());
    Log::info("Destroy ForceFully");
}
