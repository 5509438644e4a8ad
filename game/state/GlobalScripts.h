#pragma once

// The level being played and the two flags that drive the level clock. Static only: no instance.
class GlobalScripts {
public:
    GlobalScripts() = delete;
    static int CurrLevelIndex;
    static bool GameStarted;
    static bool timeOver;
};
