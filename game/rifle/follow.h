#pragma once
#include "engine/core/TypeBuilder.h"

// The bullet camera's preset class. For now it carries only the flag the rifle sets when a shot
// is aimed at a hit receiver; the presets themselves come with the bullet's flight.
class follow {
    HUNT_STATICS(follow)
public:
    static bool followChk;

    static void describeStatics(hunt::TypeBuilder<follow>& t) { t.staticField("followChk", &followChk); }
};
