#pragma once
#include "engine/core/GameObject.h"

// fire() makes a bullet from its template where this object stands, unturned.
class fireOn : public hunt::Component {
    HUNT_COMPONENT(fireOn)
public:
    hunt::Ref<hunt::GameObject> bullet;

    void fire();
    static void describe(hunt::TypeBuilder<fireOn>& t) { t.field("bullet", &fireOn::bullet).op("fire", &fireOn::fire); }
};
