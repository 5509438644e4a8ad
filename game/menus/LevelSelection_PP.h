#pragma once
#include <string>

// The level selection's hand-over to the hunt: the name of the animal shown for the chosen level.
class LevelSelection_PP {
public:
    static std::string AnimalName;
};
