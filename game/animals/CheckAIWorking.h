#pragma once
#include "engine/core/GameObject.h"

// Removes an animal that has lost its behaviour (AnimalAI).
class CheckAIWorking : public hunt::Component {
    HUNT_COMPONENT(CheckAIWorking)
public:
    void update() override;
    static void describe(hunt::TypeBuilder<CheckAIWorking>&) {}

private:
    uint64_t checkedAt_ = ~uint64_t{0};  // GameObject::structureVersion() when last looked
};
