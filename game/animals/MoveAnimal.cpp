/*
 * Points the navigation agent at the goal's position on creation, or logs why it cannot.
 */
#include "game/animals/MoveAnimal.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"

using namespace hunt;

void MoveAnimal::awake() {
    auto* agent = getComponent<NavMeshAgent>();
    if (!agent || !goal) {
        Log::error("MoveAnimal on '" + gameObject()->path() + "' needs a NavMeshAgent and a goal");
        return;
    }
    // The position is read once, so a goal that moves later is not followed.
    if (!agent->setDestination(goal->position()))
        Log::warning("MoveAnimal on '" + gameObject()->path() + "': its goal is off the navmesh");
}
