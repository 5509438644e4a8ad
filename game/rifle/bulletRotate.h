#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// Spins a bullet model about its flight axis, 1000 degrees a second of game time.
class bulletRotate : public hunt::Component {
    HUNT_COMPONENT(bulletRotate)
public:
    void update() override { transform()->rotate(hunt::Vector3::forward(), 1000 * hunt::Time::deltaTime()); }
};
