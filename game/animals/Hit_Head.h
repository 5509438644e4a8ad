#pragma once
#include "game/animals/HitZone.h"

// The head zone of an animal.
class Hit_Head : public HitZone {
    HUNT_COMPONENT(Hit_Head)
public:
    Hit_Head() : HitZone(2, 3.0f) {}
    static void describe(hunt::TypeBuilder<Hit_Head>& t) { t.inherit<HitZone>(); }
};
