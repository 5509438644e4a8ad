/*
 * Adds the hunting scene's classes to the global type registry, one call for each class.
 */
#include "game/hunt/HuntTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/hunt/EnvironmentModels.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_Game_Handle.h"
#include "game/hunt/KQ_LevelsContoller.h"
#include "game/hunt/LiveScene.h"
#include "game/hunt/MinimapView.h"
#include "game/hunt/ObjectiveHandler.h"
#include "game/hunt/PlaceOnGround.h"
#include "game/hunt/TimeManager.h"
#include "game/hunt/Timer.h"
#include "game/hunt/TypingText.h"

using namespace hunt;

void registerHuntTypes() {
    // Nothing here finds classes by itself: a new one needs its header above and its own add call.
    // AssociatedObject, a record, is not in the list.
    TypeRegistry& types = TypeRegistry::global();
    types.add<KQ_GamePlay_Handler>();
    types.add<KQ_LevelsContoller>();
    types.add<Timer>();
    types.add<MinimapView>();
    types.add<TypingText>();
    types.add<TimeManager>();
    types.add<LiveScene>();
    types.add<KQ_Game_Handle>();
    types.add<ObjectiveHandler>();
    types.add<PlaceOnGround>();
    types.add<EnvironmentModels>();
}
