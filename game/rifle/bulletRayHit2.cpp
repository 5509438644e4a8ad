/*
 * Looks 10 units ahead until it first meets a hit receiver; hitTarget then stops all further
 * checks.
 */
#include "game/rifle/bulletRayHit2.h"

#include "game/rifle/ShotRays.h"
#include "game/rifle/bulletDetector.h"
#include "game/rifle/follow.h"

void bulletRayHit2::HittingDetect() {
    if (!follow::followChk || hitTarget) return;
    const int seen = ShotRays::receiverAhead(*transform(), 10);
    if (seen == 1) {
        if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(0.05f, 400);
        // Set even when there is no detector to ask.
        hitTarget = true;
    } else if (seen == 0) {
        follow::followChk = false;
    }
}
