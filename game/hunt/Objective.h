#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/hunt/AssociatedObject.h"
#include "game/hunt/ObjectiveTypes.h"

// One step of a level's objectives: what it shows, hides and spawns, and where the player goes.
struct Objective {
    HUNT_RECORD(Objective)
    ObjectiveTypes type = ObjectiveTypes::Secure;
    bool SwitchPlayer = false;
    hunt::Ref<hunt::Transform> PositionRef;
    bool Use = false;
    std::vector<hunt::Ref<hunt::GameObject>> AsociatedObjectsToEnable;
    std::vector<hunt::Ref<hunt::GameObject>> AsociatedObjectsToDisable;
    std::vector<AssociatedObject> AsociatedObjects;  // for Kill, their number is the enemy count

    static void describe(hunt::TypeBuilder<Objective>& t) {
        t.field("type", &Objective::type)
            .field("SwitchPlayer", &Objective::SwitchPlayer)
            .field("PositionRef", &Objective::PositionRef)
            .field("Use", &Objective::Use)
            .field("AsociatedObjectsToEnable", &Objective::AsociatedObjectsToEnable)
            .field("AsociatedObjectsToDisable", &Objective::AsociatedObjectsToDisable)
            .field("AsociatedObjects", &Objective::AsociatedObjects);
    }
};
