#pragma once
#include "engine/core/FieldType.h"

// What an objective asks of the player.
enum class ObjectiveTypes : int { Secure = 0, Kill = 1, Rescue = 2 };

HUNT_ENUM_NAMES(ObjectiveTypes, "Secure", "Kill", "Rescue");
