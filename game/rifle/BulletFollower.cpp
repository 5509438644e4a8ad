/*
 * Steers the action camera through the stages of a shot: released at firing, brought close to the
 * bullet when something is detected, placed off the hit point at the strike. The handlers touch
 * the camera only when ActionCam is set, and pass the event on to the base preset either way. Both
 * detection handlers rely on closeIn for the slow motion and the placing; they differ in what the
 * camera looks at and in the camera flag that holds them back.
 */
#include "game/rifle/BulletFollower.h"

#include "engine/core/Time.h"
#include "game/rifle/BQ_ActionCamera.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/BQ_BulletHiter.h"

using namespace hunt;

void BulletFollower::Shoot(GameObject* bullet) {
    if (ActionCam && bullet) {
        ActionCam->InAction = false;
        ActionCam->ObjectLookAt = Ref<GameObject>(bullet);
        ActionCam->SetPosition(bullet->transform()->position(), false);
    }
    BQ_ActionPreset::Shoot(bullet);
}

// Steps 2 to 6 of a detection: the action and its slow motion, the camera beside and behind.
void BulletFollower::closeIn(BQ_Bullet& bullet) {
    // Dereferences ActionCam without a test, so a caller checks it first.
    BQ_ActionCamera& c = *ActionCam;
    c.TimeDuration = 2;
    c.timeTemp = Time::realtimeSinceStartup();
    c.CollisionEnabled = true;
    c.setTarget();
    c.timeScaleTarget = 0.015f;
    c.timeSetByBQK = true;
    c.SlowTimeDuration = 10;
    c.slowtimeTemp = Time::realtimeSinceStartup();
    c.LengthMult = 0.2f;
    Transform* b = bullet.transform();
    // With ZoomMulti 1 the camera stands one unit to the bullet's right and one unit behind it.
    c.SetPosition(b->position() + b->right() * ZoomMulti - b->forward() * ZoomMulti, c.Detected);
    c.CameraOffset = Vector3::right();
}

void BulletFollower::FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    if (ActionCam && !ActionCam->InAction) {
        ActionCam->ObjectLookAt = Ref<GameObject>(bullet.gameObject());
        ActionCam->Follow = true;
        closeIn(bullet);
    }
    BQ_ActionPreset::FirstDetected(bullet, target, point);
}

void BulletFollower::TargetDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    if (ActionCam && !ActionCam->HitTarget) {
        ActionCam->Follow = true;
        ActionCam->ObjectLookAt = Ref<GameObject>(target.gameObject());
        closeIn(bullet);
    }
    BQ_ActionPreset::TargetDetected(bullet, target, point);
}

void BulletFollower::TargetHited(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    if (ActionCam) {
        BQ_ActionCamera& c = *ActionCam;
        c.TimeDuration = 2;
        c.timeTemp = Time::realtimeSinceStartup();
        c.CollisionEnabled = true;
        c.setTarget();
        c.ObjectLookAt = nullptr;
        c.timeScaleTarget = 0.5f;
        c.timeSetByBQK = true;
        // The scale jumps to 0.5 here, while closeIn only sets a target for it.
        Time::setTimeScale(0.5f);
        c.SlowTimeDuration = 1.6f;
        c.slowtimeTemp = Time::realtimeSinceStartup();
        c.Follow = true;
        c.lookAtPosition = point;
        c.SetPositionDistance(point, true);
    }
    BQ_ActionPreset::TargetHited(bullet, target, point);
}
