#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

// A chase-and-bite attacker on a navigation agent: runs at the player inside its chase radius,
// turns to face them in bite range and bites every punchRate seconds, its attack collider live
// from 0.5 to 1.5 seconds after each bite; it barks between bites.
class PrisonDogcontroller : public hunt::Component {
    HUNT_COMPONENT(PrisonDogcontroller)
public:
    hunt::Ref<hunt::Animator> animator;
    hunt::Ref<hunt::NavMeshAgent> navAgent;
    hunt::Ref<hunt::AudioSource> audio;
    float distance = 0;
    hunt::Ref<hunt::GameObject> Target;
    bool dead = false;
    float navstopdistance = 2;
    bool canPunch = false;
    bool punch = false;
    float punchRate = 1.5f;
    float rate = 0;
    float max_followdistance = 25;
    hunt::Ref<hunt::Collider> enemycol;
    hunt::Ref<hunt::AudioClipAsset> barksound;
    hunt::Ref<hunt::AudioClipAsset> attacksound;

    void awake() override;
    void update() override;
    void re_oncollider();
    void re_offcollider();
    void UpdateRotation();

    static void describe(hunt::TypeBuilder<PrisonDogcontroller>& t);
};
