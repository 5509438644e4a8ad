#pragma once
#include <string>

#include "engine/core/TypeBuilder.h"

// The level selection's hand-over to the hunt: the name of the animal shown for the chosen level.
class LevelSelection_PP {
    HUNT_STATICS(LevelSelection_PP)
public:
    static std::string AnimalName;

    static void describeStatics(hunt::TypeBuilder<LevelSelection_PP>& t) {
        t.staticField("AnimalName", &AnimalName);
    }
};
