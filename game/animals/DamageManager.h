#pragma once
#include "engine/core/TypeBuilder.h"

// Kills of the running level. The zone receivers add one per animal death.
class DamageManager {
    HUNT_STATICS(DamageManager)
public:
    static int KilledAnimal;

    static void describeStatics(hunt::TypeBuilder<DamageManager>& t) {
        t.staticField("KilledAnimal", &KilledAnimal);
    }
};
