#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Prefab.h"

// The hit points of an animal, on its root object. When they run out the kill is counted in
// KilledAnimal (once per animal), the flow controller checks the level, the live animal makes way
// for a dead body posed like it (deadbody, by death variant), and the kill points go to the
// scene's ScoreManager when there is one.
class DamageManager : public hunt::Component {
    HUNT_COMPONENT(DamageManager)
public:
    // Kills of the running level, shared by every animal.
    static int KilledAnimal;

    std::vector<hunt::Ref<hunt::Prefab>> deadbody;
    int hp = 100;
    int Score = 10;
    float distancedamage = 0;
    bool isDead = false;

    void awake() override;
    void update() override;

    // A zone's hit: a dead animal takes no more damage; one brought to 0 or below dies with the
    // zone's variant.
    void ApplyDamage(int damage, hunt::Vector3 velosity, float distance, int suffix);
    // Damage without death (the per-frame check finishes it).
    void ApplyDamage(int damage, hunt::Vector3 velosity, float distance);
    void Dead(int suffix);
    void AfterDead(int suffix);
    // Poses `destination` and its same-named descendants like `source` and its descendants.
    static void CopyTransformsRecurse(const hunt::Transform& source, hunt::GameObject& destination);

    static void describe(hunt::TypeBuilder<DamageManager>& t);
};
