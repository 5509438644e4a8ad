#pragma once
#include "engine/core/TypeBuilder.h"

// The gun chosen in the shop; 0 is the gun owned from the start.
class Guns_Selection_PP {
    HUNT_STATICS(Guns_Selection_PP)
public:
    static int g_no;

    static void describeStatics(hunt::TypeBuilder<Guns_Selection_PP>& t) {
        t.staticField("g_no", &g_no);
    }
};
