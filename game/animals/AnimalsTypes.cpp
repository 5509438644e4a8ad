#include "game/animals/AnimalsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/animals/DamageManager.h"

using namespace hunt;

void registerAnimalsTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<DamageManager>();
}
