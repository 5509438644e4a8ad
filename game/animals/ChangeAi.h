#pragma once
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/animals/AnimalAI.h"

// Turns a passive animal into its aggressive model as soon as the player comes within
// max_followdistance metres. When no camera sees the animal any more it writes "visible" to the
// log, and does nothing else.
class ChangeAi : public hunt::Component {
    HUNT_COMPONENT(ChangeAi)
public:
    hunt::Ref<hunt::NavMeshAgent> navAgent;
    float distance = 0;
    hunt::Ref<hunt::GameObject> AggrasiveModel;
    hunt::Ref<hunt::Transform> Target;
    hunt::Ref<AnimalAI> animalAI;
    float max_followdistance = 25;

    void awake() override;
    void update() override;
    void onBecameInvisible() override;
    void InstiateAggrasiveAnimal();

    static void describe(hunt::TypeBuilder<ChangeAi>& t);

private:
    bool swapped_ = false;
};
