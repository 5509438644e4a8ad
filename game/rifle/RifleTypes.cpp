/*
 * Adds the component types of the rifle, the player's look control and the bullet camera to the
 * one global TypeRegistry. It is a flat list with no conditions, and every entry needs its class's
 * full declaration, which is why the includes above the function run parallel to it.
 */
#include "game/rifle/RifleTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/rifle/CameraFollowRotate.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/FPSInputControllerMobile.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/ScopeAimCue.h"
#include "game/rifle/ScopeLens.h"
#include "game/rifle/ShellDrop.h"
#include "game/rifle/ThermalCamView.h"
#include "game/rifle/follow.h"
#include "game/rifle/BQ_ActionCamera.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/BQ_BulletHiter.h"
#include "game/rifle/BQ_SoundOnHit.h"
#include "game/rifle/BulletFollower.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletDetector.h"
#include "game/rifle/bulletRayHit.h"
#include "game/rifle/bulletRayHit1.h"
#include "game/rifle/bulletRayHit2.h"
#include "game/rifle/bulletRotate.h"
#include "game/rifle/camRAy.h"
#include "game/rifle/camoff.h"
#include "game/rifle/fireOn.h"

using namespace hunt;

void registerRifleTypes() {
    // Held by reference, so the additions land in the shared registry and not in a local copy.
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
    // The shot: the bullet and its camera, presets, hit detection and the scope ray.
    types.add<BQ_Bullet>();
    types.add<BQ_BulletHiter>();
    types.add<BQ_SoundOnHit>();
    // No include here bears this type's name; its declaration arrives through one of the other
    // headers.
    types.add<BQ_ActionPreset>();
    types.add<BQ_ActionCamera>();
    types.add<BulletFollower>();
    types.add<camoff>();
    types.add<fireOn>();
    // This and the next two are separate classes with separate headers, so registering one does
    // not cover the others.
    types.add<bulletRayHit>();
    types.add<bulletRayHit1>();
    types.add<bulletRayHit2>();
    types.add<bulletRotate>();
    types.add<bulletDetector>();
    types.add<camRAy>();
    types.add<SmoothFollow>();
    types.add<ScopeLens>();
    types.add<ScopeAimCue>();
}
