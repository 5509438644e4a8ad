#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

// Keeps this object at a fixed offset from a target, looking at it or turned as it is.
class CameraFollowRotate : public hunt::Component {
    HUNT_COMPONENT(CameraFollowRotate)
public:
    hunt::Ref<hunt::Transform> target;
    hunt::Vector3 offsetPosition;
    hunt::Space offsetPositionSpace = hunt::Space::Self;
    bool lookAt = true;

    void lateUpdate() override;
    static void describe(hunt::TypeBuilder<CameraFollowRotate>& t);
};

HUNT_ENUM_NAMES(hunt::Space, "Self", "World");
