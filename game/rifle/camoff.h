#pragma once
#include "engine/core/GameObject.h"

// Switches its own object off 2.5 seconds of game time after it starts.
class camoff : public hunt::Component {
    HUNT_COMPONENT(camoff)
public:
    void start() override { invoke("Off", 2.5f); }
    void Off() { gameObject()->setActive(false); }
    static void describe(hunt::TypeBuilder<camoff>& t) { t.op("Off", &camoff::Off); }
};
