#pragma once
#include "engine/core/GameObject.h"

// A marker on animals; it has no behaviour of its own.
class Animal_Detection : public hunt::Component {
    HUNT_COMPONENT(Animal_Detection)
public:
    static void describe(hunt::TypeBuilder<Animal_Detection>&) {}
};
