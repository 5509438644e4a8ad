#pragma once
#include "engine/core/GameObject.h"

// Sends the object's navigation agent to a fixed goal once.
class MoveAnimal : public hunt::Component {
    HUNT_COMPONENT(MoveAnimal)
public:
    hunt::Ref<hunt::Transform> goal;

    void awake() override;
    static void describe(hunt::TypeBuilder<MoveAnimal>& t) { t.field("goal", &MoveAnimal::goal); }
};
