#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"

// On a death-animation object: sets the speed of its dying clip and removes it 5 seconds later.
class DestroyObject : public hunt::Component {
    HUNT_COMPONENT(DestroyObject)
public:
    hunt::Ref<hunt::Animation> anim;
    float animationSpeed = 1;

    void awake() override;
    static void describe(hunt::TypeBuilder<DestroyObject>& t);
};
