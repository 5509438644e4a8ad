#pragma once
#include "engine/core/GameObject.h"

// Trails a target from behind and above, easing its heading and height toward the target's; with
// no target (or once it is gone) it trails an active object named "Behind".
class SmoothFollow : public hunt::Component {
    HUNT_COMPONENT(SmoothFollow)
public:
    hunt::Ref<hunt::Transform> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;

    void lateUpdate() override;
    static void describe(hunt::TypeBuilder<SmoothFollow>& t);
};
