#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The level clock: counts the time limit down while the level runs, shows minutes:seconds, turns
// red for the last 10 seconds and fails the level at zero.
class Timer : public hunt::Component {
    HUNT_COMPONENT(Timer)
public:
    static hunt::Ref<Timer> timemanager;

    hunt::Ref<hunt::Text> timerText;
    float time = 300;
    hunt::Ref<hunt::GameObject> Timeup;
    std::string minutes;
    std::string seconds;

    void awake() override;
    void update() override;
    // The readout for this many seconds left: "2:6" for a little under 126.
    static std::string readout(float secondsLeft);
    static void describe(hunt::TypeBuilder<Timer>& t);
};
