#pragma once
#include <array>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

// The animals' own behaviour on a navigation agent. A grazer grazes and wanders about where it
// was placed, looks up when the player comes near, walks loudly or a shot lands within a few
// metres, and runs away; a predator stalks the player instead and bites in reach. It keeps its
// own health (the bullet's "ApplyDamage" lowers it). Its state is data on the animal:
//   0 grazing, 1 wandering, 2 alert, 3 fleeing, 4 stalking, 5 attacking, 6 dead
// and its clips follow the state and the agent's speed.
class AnimalAI : public hunt::Component {
    HUNT_COMPONENT(AnimalAI)
public:
    // Tuning, set in the template.
    bool predator = false;
    float startHealth = 100;
    float walkSpeed = 1.6f;
    float runSpeed = 9;
    float wanderRadius = 18;
    float grazeTime = 6;          // seconds between wanders (varied by ±50%)
    float noticeDistance = 35;    // the player walking about is seen inside this
    float quietDistance = 14;     // even a still player is noticed inside this
    float hearingDistance = 60;   // a loud (running) player is heard inside this
    float loudSpeed = 4;          // metres a second that count as loud
    float shotHearing = 8;        // a shot landing inside this alarms it
    float alertTime = 1.2f;       // seconds it looks up before it acts
    float safeDistance = 90;      // a fleeing animal calms down beyond this
    float attackDistance = 2.5f;  // a predator's reach
    float attackRate = 1.5f;      // seconds between bites
    float attackDamage = 10;
    std::string clipPrefix;       // "<prefix>.Idle", ".Walk", ".Run", ".Attack", ".Death"

    // State.
    float currentHealth = 0;
    int state = 0;
    float stateTime = 0;  // seconds in the current state
    hunt::Vector3 home;

    void awake() override;
    void start() override;
    void update() override;

    void ApplyDamage(float damage);
    // Alarms every living animal within its hearing of `point` (a shot landing, a loud noise).
    static void ShotLanded(hunt::Vector3 point);

    static void describe(hunt::TypeBuilder<AnimalAI>& t);

private:
    enum Clip { Idle, Walk, Run, Attack, Death, ClipCount };
    void enter(int next);
    void wander();
    void flee(hunt::Vector3 from);
    bool go(hunt::Vector3 target, float speed);
    void hurtPlayer();
    void animate();
    hunt::GameObject* player();

    hunt::Ref<hunt::NavMeshAgent> agent_;
    hunt::Ref<hunt::Animation> animation_;
    hunt::Ref<hunt::GameObject> player_;
    std::array<std::string, ClipCount> clips_;
    std::array<bool, ClipCount> hasClip_{};
    std::array<hunt::AnimationState*, ClipCount> states_{};  // looked up once, not by name each frame
    int playing_ = -1;
    hunt::Vector3 lastPlayer_;
    bool havePlayer_ = false;
    float nextGraze_ = 0;
    float biteClock_ = 0;
    bool loggedNoPath_ = false;
    bool heardShot_ = false;
    hunt::Vector3 shotAt_;
    hunt::Vector3 threat_;  // where it runs from
};
