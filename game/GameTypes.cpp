#include "game/GameTypes.h"

#include "game/animals/AnimalsTypes.h"
#include "game/hunt/HuntTypes.h"
#include "game/menus/MenusTypes.h"
#include "game/rifle/RifleTypes.h"
#include "game/state/StateTypes.h"

// One call per game folder; each folder's <Folder>Types.cpp lists its own classes.
void registerGameTypes() {
    registerStateTypes();
    registerHuntTypes();
    registerMenusTypes();
    registerAnimalsTypes();
    registerRifleTypes();
}
