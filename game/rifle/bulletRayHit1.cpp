/*
 * Looks 40 units ahead while follow::followChk is set, and repeats the slow-motion request on each
 * call that still sees a hit receiver.
 */
#include "game/rifle/bulletRayHit1.h"

#include "game/rifle/ShotRays.h"
#include "game/rifle/bulletDetector.h"
#include "game/rifle/follow.h"

void bulletRayHit1::RunningDetected() {
    if (!follow::followChk) return;
    const int seen = ShotRays::receiverAhead(*transform(), 40);
    if (seen == 1) {
        if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(0.01f, 400);
    } else if (seen == 0) {
        follow::followChk = false;
    }
}
