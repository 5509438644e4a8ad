/*
 * Default reactions to a bullet's flight, written as flags on the shared action camera. Initialize
 * has to run first, as BQ_ActionCamera::start does for its presets, because the hooks do nothing
 * while ActionCam is empty.
 */
#include "game/rifle/BQ_ActionPreset.h"

#include "engine/core/Engine.h"
#include "game/rifle/BQ_ActionCamera.h"
#include "game/rifle/BQ_BulletHiter.h"
#include "game/rifle/bulletDetector.h"

using namespace hunt;

void BQ_ActionPreset::Initialize() {
    Engine& engine = Engine::current();
    ActionCam = Ref<BQ_ActionCamera>(engine.findObjectOfType<BQ_ActionCamera>());
    cam = Ref<bulletDetector>(engine.findObjectOfType<bulletDetector>());
}

void BQ_ActionPreset::Shoot(GameObject*) {}

void BQ_ActionPreset::FirstDetected(BQ_Bullet&, BQ_BulletHiter& target, Vector3) {
    if (!cam || !ActionCam) return;
    ActionCam->Detected = true;
    ActionCam->ObjectLookAtRoot = target.RootObject;
}

void BQ_ActionPreset::TargetDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    // The qualified call runs this class's version even when a derived preset overrides
    // FirstDetected.
    BQ_ActionPreset::FirstDetected(bullet, target, point);
}

void BQ_ActionPreset::TargetHited(BQ_Bullet&, BQ_BulletHiter&, Vector3 point) {
    if (!cam || !ActionCam) return;
    ActionCam->HitTarget = true;
    ActionCam->PositionHit = point;
}

void BQ_ActionPreset::OnBulletDestroy() {
    // A recorded hit keeps the camera on the target until the action's own deadline.
    if (!ActionCam || ActionCam->HitTarget) return;
    ActionCam->ClearTarget();
    ActionCam->timeScaleTarget = 1;
    // Lets the camera's update ease the scale back even when HaveAnotherTimeSytem is set.
    ActionCam->timeSetByBQK = true;
}

void BQ_ActionPreset::describe(TypeBuilder<BQ_ActionPreset>& t) {
    t.field("ActionCam", &BQ_ActionPreset::ActionCam).field("cam", &BQ_ActionPreset::cam).op("Initialize", &BQ_ActionPreset::Initialize);
}
