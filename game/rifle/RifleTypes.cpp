#include "game/rifle/RifleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/rifle/CameraFollowRotate.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/FPSInputControllerMobile.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/ShellDrop.h"
#include "game/rifle/ThermalCamView.h"
#include "game/rifle/follow.h"

using namespace hunt;

void registerRifleTypes() {
    TypeRegistry& types = TypeRegistry::global();
    types.add<Gun>();
    types.add<GunHanddle>();
    types.add<ShellDrop>();
    types.add<FPSController>();
    types.add<FPSInputController>();
    types.add<FPSInputControllerMobile>();
    types.add<ThermalCamView>();
    types.add<CameraFollowRotate>();
    types.add<follow>();
}
