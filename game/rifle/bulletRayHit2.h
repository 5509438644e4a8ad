#pragma once
#include "engine/core/GameObject.h"

// A reduced look-ahead for other bullet templates: slows the game once when a hit receiver is
// within 10 units ahead, drops the bullet camera when something else is. Scores nothing.
class bulletRayHit2 : public hunt::Component {
    HUNT_COMPONENT(bulletRayHit2)
public:
    bool hitTarget = false;

    void fixedUpdate() override { HittingDetect(); }
    void HittingDetect();
    static void describe(hunt::TypeBuilder<bulletRayHit2>& t) {
        t.field("hitTarget", &bulletRayHit2::hitTarget).op("HittingDetect", &bulletRayHit2::HittingDetect);
    }
};
