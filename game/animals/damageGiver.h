#pragma once
#include "engine/core/GameObject.h"

// The attack trigger: a contact with the player hurts them by DamageHealth and flashes the blood
// overlay for a second.
class damageGiver : public hunt::Component {
    HUNT_COMPONENT(damageGiver)
public:
    hunt::Ref<hunt::GameObject> DamageImage;  // from the flow controller, at creation
    int DamageHealth = 10;

    void awake() override;
    void onTriggerEnter(hunt::Component* other) override;
    void onDestroy() override;
    void HideImage();

    static void describe(hunt::TypeBuilder<damageGiver>& t);
};
