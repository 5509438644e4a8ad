#pragma once

// The chosen environment: after a choice exactly one flag is true.
class KQ_Game_Handle {
public:
    static bool Forest;
    static bool Desert;
    static bool Mountain;
    static bool Snow;
};
