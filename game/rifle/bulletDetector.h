#pragma once
#include "engine/core/GameObject.h"

class BQ_ActionPreset;
class TimeManager;

// The scene's one way to the slow-motion time manager and the bullet-camera preset.
class bulletDetector : public hunt::Component {
    HUNT_COMPONENT(bulletDetector)
public:
    static hunt::Ref<bulletDetector> instance;

    hunt::Ref<BQ_ActionPreset> ActionPresets;
    hunt::Ref<TimeManager> time;
    bool folowChkSecond = false;

    void start() override;
    // The time manager's slow motion with these values.
    void slowMotionNow(float timeValue, float duration);
    // Normal speed.
    void TimeReset() { slowMotionNow(1, 0.1f); }
    void chkFunction();

    static void describe(hunt::TypeBuilder<bulletDetector>& t);
};
