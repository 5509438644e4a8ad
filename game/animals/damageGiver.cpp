/*
 * Hurts the player on trigger contact and shows the blood overlay for a second. awake takes the
 * overlay from the KQ_GamePlay_Handler on the object tagged GameController; onTriggerEnter shows
 * it, schedules HideImage and applies the damage.
 */
#include "game/animals/damageGiver.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/animals/DamageCharacter.h"
#include "game/hunt/KQ_GamePlay_Handler.h"

using namespace hunt;

void damageGiver::awake() {
    GameObject* controller = Engine::current().findWithTag("GameController");
    auto* flow = controller ? controller->getComponent<KQ_GamePlay_Handler>() : nullptr;
    // Without a flow controller the reference stays as it was, and a contact still does its
    // damage.
    if (flow) DamageImage = flow->BloodImage;
    else Log::error("damageGiver on '" + gameObject()->path() + "': no flow controller tagged GameController");
}

void damageGiver::onTriggerEnter(Component* other) {
    GameObject* o = other ? other->gameObject() : nullptr;
    if (!o) return;
    Log::info("Trigger " + o->tag());
    if (!o->compareTag("Player")) return;
    if (DamageImage) DamageImage->setActive(true);
    invoke("HideImage", 1);
    // The search goes up the parents, so the tagged collider may sit on a child of the object that
    // holds the health.
    if (auto* health = o->getComponentInParent<DamageCharacter>())
        health->ApplyDamage(static_cast<float>(DamageHealth));
    else
        Log::error("the player '" + o->path() + "' has no DamageCharacter");
}

void damageGiver::HideImage() {
    if (DamageImage) DamageImage->setActive(false);
}

void damageGiver::onDestroy() { Log::info("Script was destroyed"); }

void damageGiver::describe(TypeBuilder<damageGiver>& t) {
    t.field("DamageImage", &damageGiver::DamageImage)
        .field("DamageHealth", &damageGiver::DamageHealth)
        .op("HideImage", &damageGiver::HideImage);
}
