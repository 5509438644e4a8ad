/*
 * Holds one level's name, position reference, player switch flag and ordered objectives as plain
 * data, and registers all four with the TypeBuilder under their own names.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/hunt/Objective.h"

// The objectives of one level index, in order.
struct Level {
    HUNT_RECORD(Level)
    bool SwitchPlayer = false;
    hunt::Ref<hunt::Transform> PositionRef;
    std::string Name;
    std::vector<Objective> All;

    static void describe(hunt::TypeBuilder<Level>& t) {
        t.field("SwitchPlayer", &Level::SwitchPlayer)
            .field("PositionRef", &Level::PositionRef)
            .field("Name", &Level::Name)
            .field("All", &Level::All);
    }
};
