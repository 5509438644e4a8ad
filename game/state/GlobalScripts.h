#pragma once
#include "engine/core/TypeBuilder.h"

// The level being played and the two flags that drive the level clock. Static only: no instance.
class GlobalScripts {
    HUNT_STATICS(GlobalScripts)
public:
    GlobalScripts() = delete;
    static int CurrLevelIndex;
    static bool GameStarted;
    static bool timeOver;

    static void describeStatics(hunt::TypeBuilder<GlobalScripts>& t) {
        t.staticField("CurrLevelIndex", &CurrLevelIndex)
            .staticField("GameStarted", &GameStarted)
            .staticField("timeOver", &timeOver);
    }
};
