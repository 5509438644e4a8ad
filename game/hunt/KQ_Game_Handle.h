#pragma once
#include "engine/core/TypeBuilder.h"

// The chosen environment: after a choice exactly one flag is true.
class KQ_Game_Handle {
    HUNT_STATICS(KQ_Game_Handle)
public:
    static bool Forest;
    static bool Desert;
    static bool Mountain;
    static bool Snow;

    static void describeStatics(hunt::TypeBuilder<KQ_Game_Handle>& t) {
        t.staticField("Forest", &Forest)
            .staticField("Desert", &Desert)
            .staticField("Mountain", &Mountain)
            .staticField("Snow", &Snow);
    }
};
