/*
 * Adds the menu component types to the one global type registry; a new menu component needs its
 * own line here too.
 */
#include "game/menus/MenusTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/menus/Guns_Selection_PP.h"
#include "game/menus/LevelSelection_PP.h"
#include "game/menus/MenuLauncher.h"

using namespace hunt;

void registerMenusTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<MenuLauncher>();
    types.add<SceneForwarder>();
    types.add<Guns_Selection_PP>();
    types.add<LevelSelection_PP>();
}
