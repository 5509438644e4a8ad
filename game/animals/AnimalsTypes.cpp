/*
 * Makes the animals' components known to the engine's type registry and connects rifle shots to
 * the animals' alarm. Both happen in one function, and the shot code needs no knowledge of
 * animals: it calls back through the listener handed to it here.
 */
#include "game/animals/AnimalsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/animals/AnimalAI.h"
#include "game/animals/Animal_Detection.h"
#include "game/animals/ChangeAi.h"
#include "game/animals/Change_Health_Bar.h"
#include "game/animals/CheckAIWorking.h"
#include "game/animals/DamageCharacter.h"
#include "game/animals/DamageManager.h"
#include "game/animals/DestroyObject.h"
#include "game/animals/Enemy.h"
#include "game/animals/HitEffect.h"
#include "game/animals/HitZone.h"
#include "game/animals/Hit_Body.h"
#include "game/animals/Hit_Brain.h"
#include "game/animals/Hit_Head.h"
#include "game/animals/Hit_Heart.h"
#include "game/animals/Hit_Lungs.h"
#include "game/animals/Hit_Normal.h"
#include "game/animals/MoveAnimal.h"
#include "game/animals/PrisonDogcontroller.h"
#include "game/animals/ScoreManager.h"
#include "game/animals/damageGiver.h"
#include "game/rifle/ShotLanding.h"

using namespace hunt;

// A new animal component needs its header included above and an add() line here.
// AnimalAI::ShotLanded is static, so one listener serves the whole scene and no animal has to
// subscribe when it spawns or unsubscribe when it dies.
void registerAnimalsTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<DamageManager>();
    types.add<AnimalAI>();
    types.add<Animal_Detection>();
    types.add<ChangeAi>();
    types.add<Change_Health_Bar>();
    types.add<CheckAIWorking>();
    types.add<DamageCharacter>();
    types.add<DestroyObject>();
    types.add<Enemy>();
    types.add<HitEffect>();
    types.add<MoveAnimal>();
    types.add<PrisonDogcontroller>();
    types.add<damageGiver>();
    types.add<ScoreManager>();
    types.add<HitZone>();
    types.add<Hit_Head>();
    types.add<Hit_Brain>();
    types.add<Hit_Heart>();
    types.add<Hit_Lungs>();
    types.add<Hit_Body>();
    types.add<Hit_Normal>();
    // The animals take fright at a shot landing near them.
    ShotLanding::addListener(&AnimalAI::ShotLanded);
}
