#pragma once
#include "game/animals/HitZone.h"

// The lungs zone of an animal.
class Hit_Lungs : public HitZone {
    HUNT_COMPONENT(Hit_Lungs)
public:
    Hit_Lungs() : HitZone(2, 3.0f) {}
    static void describe(hunt::TypeBuilder<Hit_Lungs>& t) { t.inherit<HitZone>(); }
};
