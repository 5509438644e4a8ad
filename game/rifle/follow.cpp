/*
 * Holds the shared followChk flag and logs each event before handing it to the base preset. The
 * two detections raise the flag, while TargetHited leaves it alone.
 */
#include "game/rifle/follow.h"

#include "engine/core/Log.h"

using namespace hunt;

bool follow::followChk = false;

void follow::FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    // Raised before the base call, so code run from there already sees it.
    followChk = true;
    Log::info("follow: target first detected");
    BQ_ActionPreset::FirstDetected(bullet, target, point);
}

void follow::TargetDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    followChk = true;
    Log::info("follow: target detected");
    BQ_ActionPreset::TargetDetected(bullet, target, point);
}

void follow::TargetHited(BQ_Bullet& bullet, BQ_BulletHiter& target, Vector3 point) {
    Log::info("follow: target hit");
    BQ_ActionPreset::TargetHited(bullet, target, point);
}
