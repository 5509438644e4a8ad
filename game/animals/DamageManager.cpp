/*
 * Holds an animal's hit points and carries out its death. Damage arrives through two overloads:
 * the one with a suffix kills at once with that variant, while the other only lowers hp and leaves
 * the death to the next update(), which draws a variant at random. Both paths meet in Dead(),
 * which counts the kill, puts a posed body in the animal's place and ends in AfterDead() for the
 * points.
 */
#include "game/animals/DamageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/animals/ScoreManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"

using namespace hunt;

// Being static, the count outlives the animals and their scene; nothing in this class sets it back
// to 0 for a new level.
int DamageManager::KilledAnimal = 0;

void DamageManager::awake() { isDead = false; }

// With hp 30, a hit of 50 leaves -20 and calls Dead(). The distance is stored first because
// AfterDead() passes it on with the points.
void DamageManager::ApplyDamage(int damage, Vector3, float distance, int suffix) {
    if (hp < 1) return;
    hp -= damage;
    distancedamage = distance;
    if (hp <= 0) Dead(suffix);
}

void DamageManager::ApplyDamage(int damage, Vector3, float distance) {
    if (hp <= 0) return;
    hp -= damage;
    distancedamage = distance;
}

void DamageManager::update() {
    if (hp > 0) return;
    const int n = static_cast<int>(deadbody.size());
    Dead(n > 0 ? Random::Range(0, n) : 0);
}

void DamageManager::Dead(int suffix) {
    if (!isDead) {
        // Raised before Complete_level(), so the count already includes this animal when that call
        // runs.
        ++KilledAnimal;
        if (KQ_GamePlay_Handler* flow = KQ_GamePlay_Handler::instance.get())
            flow->Complete_level();
        else
            Log::warning(gameObject()->name() + ": killed with no flow controller to count it");
        isDead = true;
    }
    // The suffix is an index into deadbody; one out of range leaves the animal without a body, but
    // AfterDead() still runs.
    if (suffix >= 0 && suffix < static_cast<int>(deadbody.size())) {
        Prefab* dead = deadbody[suffix].get();
        if (dead && dead->root()) {
            Engine& engine = Engine::current();
            Transform* me = transform();
            GameObject* body = engine.instantiate(*dead->root(), me->position(), me->rotation());
            if (body) {
                CopyTransformsRecurse(*me, *body);
                engine.destroy(body, 5);
            }
            // The animal is hidden at once so that it does not overlap its body, while the delay
            // keeps this object valid for AfterDead() below.
            engine.destroy(gameObject(), 1);
            gameObject()->setActive(false);
        } else {
            Log::warning(gameObject()->name() + ": dead-body template " + std::to_string(suffix) + " is missing");
        }
    }
    AfterDead(suffix);
}

void DamageManager::AfterDead(int suffix) {
    // Variant 2 pays five times the score: with Score 10 it gives 50, the others 10.
    const int points = suffix == 2 ? Score * 5 : Score;
    if (ScoreManager* tally = Engine::current().findObjectOfType<ScoreManager>()) tally->AddScore(points, distancedamage);
}

// A parent is posed before its children because moving it would shift children already placed.
// Children are paired by name and the first match wins; those without a namesake keep their own
// pose relative to the parent.
void DamageManager::CopyTransformsRecurse(const Transform& source, GameObject& destination) {
    Transform* d = destination.transform();
    d->setPositionAndRotation(source.position(), source.rotation());
    for (Transform* child : d->children())
        for (Transform* s : source.children())
            if (s->gameObject()->name() == child->gameObject()->name()) {
                CopyTransformsRecurse(*s, *child->gameObject());
                break;
            }
}

void DamageManager::describe(TypeBuilder<DamageManager>& t) {
    t.field("deadbody", &DamageManager::deadbody)
        .field("hp", &DamageManager::hp)
        .field("Score", &DamageManager::Score)
        .field("distancedamage", &DamageManager::distancedamage)
        .field("isDead", &DamageManager::isDead)
        .op("Dead", &DamageManager::Dead)
        .op("AfterDead", &DamageManager::AfterDead);
    t.staticField("KilledAnimal", &DamageManager::KilledAnimal);
}
