#pragma once
#include "game/animals/HitZone.h"

// The heart zone of an animal.
class Hit_Heart : public HitZone {
    HUNT_COMPONENT(Hit_Heart)
public:
    Hit_Heart() : HitZone(2, 3.0f) {}
    static void describe(hunt::TypeBuilder<Hit_Heart>& t) { t.inherit<HitZone>(); }
};
