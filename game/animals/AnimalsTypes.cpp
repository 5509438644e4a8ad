#include "game/animals/AnimalsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/animals/DamageManager.h"
#include "game/animals/Hit_Body.h"
#include "game/animals/Hit_Brain.h"
#include "game/animals/Hit_Head.h"
#include "game/animals/Hit_Heart.h"
#include "game/animals/Hit_Lungs.h"
#include "game/animals/Hit_Normal.h"
#include "game/animals/HitZone.h"
#include "game/animals/ScoreManager.h"

using namespace hunt;

void registerAnimalsTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<DamageManager>();
    types.add<ScoreManager>();
    types.add<HitZone>();
    types.add<Hit_Head>();
    types.add<Hit_Brain>();
    types.add<Hit_Heart>();
    types.add<Hit_Lungs>();
    types.add<Hit_Body>();
    types.add<Hit_Normal>();
}
