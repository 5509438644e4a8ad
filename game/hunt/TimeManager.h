/*
 * DoSlowotion sets the time scale; update then raises it each frame by unscaled time, up to 0.5.
 */
#pragma once
#include "engine/core/GameObject.h"

// The time-scale controller of the slow-motion shots.
class TimeManager : public hunt::Component {
    HUNT_COMPONENT(TimeManager)
public:
    float slowDownFactor = 0.05f;
    float slowDownLength = 2.f;

    void DoSlowotion(float timeValue, float duration);
    void update() override;
    static void describe(hunt::TypeBuilder<TimeManager>& t);
};
