#include "game/animals/DamageManager.h"

int DamageManager::KilledAnimal = 0;
