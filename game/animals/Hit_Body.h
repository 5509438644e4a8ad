#pragma once
#include "game/animals/HitZone.h"

// The body zone of an animal.
class Hit_Body : public HitZone {
    HUNT_COMPONENT(Hit_Body)
public:
    Hit_Body() : HitZone(0, 1.0f) {}
    static void describe(hunt::TypeBuilder<Hit_Body>& t) { t.inherit<HitZone>(); }
};
