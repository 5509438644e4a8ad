/*
 * Copies the animal's health from its AnimalAI and shows it as the filled share of a bar. Nothing
 * here runs per frame: the bar moves when ChangeHealthBar() is called, so that call has to come
 * after the health has changed.
 */
#include "game/animals/Change_Health_Bar.h"

#include "engine/core/Log.h"
#include "game/animals/AnimalAI.h"

using namespace hunt;

// On failure the previous numbers stay in place, and ChangeHealthBar() leaves the fill as it was.
bool Change_Health_Bar::readHealth() {
    auto* ai = getComponent<AnimalAI>();
    if (!ai) {
        Log::error("Change_Health_Bar on '" + gameObject()->path() + "' has no AnimalAI to read");
        return false;
    }
    currentHelth = ai->currentHealth;
    TotalHealth = ai->startHealth;
    return true;
}

void Change_Health_Bar::awake() { readHealth(); }

void Change_Health_Bar::ChangeHealthBar() {
    Log::info("Health Called");
    const std::string& name = gameObject()->name();
    if (name.find("elephant") != std::string::npos) Log::info("its elephant man ");
    if (name.find("Hippo") != std::string::npos) Log::info("its hippo man ");
    Transform* frame = Healthbar ? Healthbar->transform()->parent() : nullptr;
    if (frame) frame->gameObject()->setActive(true);
    // With 25 of 100 left the fill is 0.25; a total of 0 gives 0 and avoids the division.
    if (readHealth() && Healthbar) Healthbar->setFillAmount(TotalHealth > 0 ? currentHelth / TotalHealth : 0.f);
    if (name.find("Deer") != std::string::npos) Log::info("its deer man");
    // Tested after the new fill is set, so a frame switched on above is hidden again when the bar
    // is empty.
    if (Healthbar && Healthbar->fillAmount() == 0 && frame) frame->gameObject()->setActive(false);
}

void Change_Health_Bar::describe(TypeBuilder<Change_Health_Bar>& t) {
    t.field("Healthbar", &Change_Health_Bar::Healthbar)
        .field("currentHelth", &Change_Health_Bar::currentHelth)
        .field("TotalHealth", &Change_Health_Bar::TotalHealth)
        .op("ChangeHealthBar", &Change_Health_Bar::ChangeHealthBar);
}
