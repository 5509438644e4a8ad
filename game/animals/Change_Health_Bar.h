#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

// Mirrors in a bar image the health the animal's own behaviour (AnimalAI) keeps.
class Change_Health_Bar : public hunt::Component {
    HUNT_COMPONENT(Change_Health_Bar)
public:
    hunt::Ref<hunt::Image> Healthbar;  // its parent is the bar's frame
    float currentHelth = 0;
    float TotalHealth = 0;

    void awake() override;
    void ChangeHealthBar();

    static void describe(hunt::TypeBuilder<Change_Health_Bar>& t);

private:
    bool readHealth();
};
