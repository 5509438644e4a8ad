/*
 * Holds the shared animal name, empty until something assigns it.
 */
#include "game/menus/LevelSelection_PP.h"

std::string LevelSelection_PP::AnimalName;
