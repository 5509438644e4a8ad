/*
 * Keeps a character's health, draws it as a bar and handles its death. Both ApplyDamage() and
 * Damage() show the bar's frame, subtract the damage, refresh the fill and call Death() once
 * health reaches 0 or less. Death() hides the frame, spawns the replacement object if one is set,
 * and then lets the object's tag decide whom to tell: the flow controller for the player, the
 * objective tracker for an enemy.
 */
#include "game/animals/DamageCharacter.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/ObjectiveHandler.h"

using namespace hunt;

// Health starts full whatever value currentHealth was given beforehand. A missing bar is logged
// here once; the other methods then skip it silently.
void DamageCharacter::awake() {
    PlayerDied = false;
    currentHealth = TotalHealth;
    if (!HealthBar) Log::error("DamageCharacter on '" + gameObject()->path() + "' has no HealthBar");
    refreshBar();
}

// Switches the bar's parent, so the frame and the fill inside it appear and vanish together. A bar
// without a parent is left as it is.
void DamageCharacter::showFrame(bool shown) {
    if (!HealthBar) return;
    if (Transform* frame = HealthBar->transform()->parent()) frame->gameObject()->setActive(shown);
}

void DamageCharacter::refreshBar() {
    // A health of 0 out of 0 shows an empty bar rather than NaN.
    if (HealthBar) HealthBar->setFillAmount(TotalHealth > 0 ? currentHealth / TotalHealth : 0.f);
}

void DamageCharacter::play(const Ref<AudioClipAsset>& clip) {
    if (clip && audioSource) audioSource->playOneShot(clip.get());
}

// The hit sound is kept to the player here, while Damage() plays it for whichever object is hit.
// For example, 30 damage on 100 of 100 leaves 70 and a fill of 0.7.
void DamageCharacter::ApplyDamage(float damage) {
    if (gameObject()->compareTag("Player")) play(hitsound);
    showFrame(true);
    Log::info("DamageCalled");
    currentHealth -= damage;
    refreshBar();
    if (currentHealth <= 0 && !PlayerDied) Death();
}

void DamageCharacter::Damage(float damage) {
    if (hitsound) play(hitsound);
    showFrame(true);
    Log::info("DamageCalled");
    const std::string& name = gameObject()->name();
    // The name match is case-sensitive and accepts the word anywhere in the name, so renaming a
    // lion object can cost it its "Hit" animation.
    if (name.find("Lion") != std::string::npos) {
        Log::info("its Lion man");
        if (auto* animator = getComponent<Animator>()) animator->setTrigger("Hit");
    }
    if (name.find("Tiger") != std::string::npos) Log::info("its tiger man");
    currentHealth -= damage;
    refreshBar();
    if (currentHealth <= 0 && !PlayerDied) Death();
}

// The frame goes first because the hit that led here has just switched it on.
void DamageCharacter::Death() {
    showFrame(false);
    Engine& engine = Engine::current();
    if (DeathObject) {
        Transform* t = transform();
        engine.instantiate(*DeathObject, t->position(), t->rotation());
        // Removal is deferred to the end of the frame, so the tag checks below still run on a
        // valid object.
        engine.destroy(gameObject());
    }
    if (gameObject()->compareTag("Player")) {
        play(deadSound);
        if (KQ_GamePlay_Handler::instance) KQ_GamePlay_Handler::instance->Level_Failed();
        else Log::error("the player died with no flow controller in the scene");
        // Later hits still lower the health, but this flag stops them from calling Death() and
        // failing the level again.
        PlayerDied = true;
        Log::info("PlayerDied");
    }
    if (gameObject()->compareTag("Enemy")) {
        if (ObjectiveHandler::instance) ObjectiveHandler::instance->EnemyKilled();
        else Log::error("an enemy died with no objective tracker in the scene");
        play(deadSound);
    }
}

void DamageCharacter::describe(TypeBuilder<DamageCharacter>& t) {
    t.field("TotalHealth", &DamageCharacter::TotalHealth)
        .field("currentHealth", &DamageCharacter::currentHealth)
        .field("DeathObject", &DamageCharacter::DeathObject)
        .field("HealthBar", &DamageCharacter::HealthBar)
        .field("hitsound", &DamageCharacter::hitsound)
        .field("deadSound", &DamageCharacter::deadSound)
        .field("audioSource", &DamageCharacter::audioSource)
        .field("PlayerDied", &DamageCharacter::PlayerDied)
        .op("ApplyDamage", &DamageCharacter::ApplyDamage)
        .op("Damage", &DamageCharacter::Damage)
        .op("Death", &DamageCharacter::Death);
}
