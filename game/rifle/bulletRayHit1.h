#pragma once
#include "engine/core/GameObject.h"

// A reduced look-ahead for other bullet templates: slows the game while a hit receiver is within
// 40 units ahead, drops the bullet camera when something else is. Scores nothing.
class bulletRayHit1 : public hunt::Component {
    HUNT_COMPONENT(bulletRayHit1)
public:
    void fixedUpdate() override { RunningDetected(); }
    void RunningDetected();
    static void describe(hunt::TypeBuilder<bulletRayHit1>& t) { t.op("RunningDetected", &bulletRayHit1::RunningDetected); }
};
