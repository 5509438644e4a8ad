/*
 * Swaps an animal for another model once the player is near. awake() looks up the animal's own
 * components, update() measures the distance, and the first frame inside the limit spawns the
 * replacement at the same position and rotation and removes this object. Removal is deferred, so
 * swapped_ keeps update() from spawning a second one meanwhile.
 */
#include "game/animals/ChangeAi.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace hunt;

namespace {
Transform* playerTransform() {
    GameObject* p = Engine::current().findWithTag("Player");
    return p ? p->transform() : nullptr;
}
}  // namespace

void ChangeAi::awake() {
    navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    animalAI = Ref<AnimalAI>(getComponent<AnimalAI>());
    Target = Ref<Transform>(playerTransform());
}

// The player is looked up anew on each update, so one who spawns late or is replaced is still
// found. Without a player, distance keeps its last value. The limit is exclusive: with
// max_followdistance 25, 24.9 swaps and 25 does not.
void ChangeAi::update() {
    Target = Ref<Transform>(playerTransform());
    if (!Target || swapped_) return;
    distance = Vector3::distance(Target->position(), transform()->position());
    if (distance < max_followdistance) {
        if (navAgent && !navAgent->enabled()) navAgent->setEnabled(true);
        InstiateAggrasiveAnimal();
    }
}

void ChangeAi::onBecameInvisible() { Log::info("visible"); }

void ChangeAi::InstiateAggrasiveAnimal() {
    Log::info("Its Working Change");
    Engine& engine = Engine::current();
    if (AggrasiveModel)
        engine.instantiate(*AggrasiveModel, transform()->position(), transform()->rotation());
    else
        Log::error("ChangeAi on '" + gameObject()->path() + "' has no AggrasiveModel");
    engine.destroy(gameObject());
    swapped_ = true;  // once: the object goes at the end of this frame
}

void ChangeAi::describe(TypeBuilder<ChangeAi>& t) {
    t.field("navAgent", &ChangeAi::navAgent)
        .field("distance", &ChangeAi::distance)
        .field("AggrasiveModel", &ChangeAi::AggrasiveModel)
        .field("Target", &ChangeAi::Target)
        .field("animalAI", &ChangeAi::animalAI)
        .field("max_followdistance", &ChangeAi::max_followdistance)
        .op("InstiateAggrasiveAnimal", &ChangeAi::InstiateAggrasiveAnimal);
}
