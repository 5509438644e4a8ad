#pragma once
#include "game/animals/HitZone.h"

// The brain zone of an animal.
class Hit_Brain : public HitZone {
    HUNT_COMPONENT(Hit_Brain)
public:
    Hit_Brain() : HitZone(2, 3.0f) {}
    static void describe(hunt::TypeBuilder<Hit_Brain>& t) { t.inherit<HitZone>(); }
};
