/*
 * Steers an agent at the player and runs a bite cycle on a timer. Each update finds the player,
 * measures the ground distance, sends the agent on and, within reach, turns the body and lets rate
 * build up to the next bite. A bite schedules re_oncollider and re_offcollider, which switch the
 * attack collider on and off; the second also starts the barking loop. Once dead is set, update
 * stops the agent and does no more.
 */
#include "game/animals/PrisonDogcontroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace hunt;

void PrisonDogcontroller::awake() {
    navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    audio = Ref<AudioSource>(getComponent<AudioSource>());
    animator = Ref<Animator>(getComponent<Animator>());
}

void PrisonDogcontroller::update() {
    // Looked up every frame, so a replaced player is picked up; with none found, the frame ends
    // here.
    Target = Ref<GameObject>(Engine::current().findWithTag("Player"));
    if (!Target) return;
    const Vector3 playerAt = Target->transform()->position();
    // Measured along the ground: the agent stops at its stopping distance on the navmesh, and the
    // player's centre stands higher than the animal's feet, so a distance through the air would
    // never come inside the bite range.
    const Vector3 at = transform()->position();
    distance = std::hypot(playerAt.x - at.x, playerAt.z - at.z);
    if (dead) {
        if (navAgent && navAgent->enabled()) {
            navAgent->stop();
            navAgent->setEnabled(false);
        }
        return;
    }
    // Coming inside max_followdistance switches the agent on; in this class only dead switches it
    // off again.
    if (distance < max_followdistance && navAgent && !navAgent->enabled()) navAgent->setEnabled(true);
    if (navAgent) {
        navAgent->stoppingDistance = navstopdistance;
        navAgent->setDestination(playerAt);
        // The animator gets a share of top speed: moving at 1.5 with a speed of 3 gives 0.5. A
        // zero speed gives 0 instead of a division by zero.
        if (animator)
            animator->setFloat("speed", navAgent->speed > 0 ? navAgent->velocity().magnitude() / navAgent->speed : 0.f);
    }
    const float reach = navAgent ? navAgent->stoppingDistance : navstopdistance;
    if (distance <= reach) {
        UpdateRotation();
        canPunch = true;
    } else {
        canPunch = false;
    }
    if (!canPunch) {
        punch = false;
        return;
    }
    // rate grows only within reach and keeps its value when the player steps away. At punchRate
    // 1.5 and half-second frames it reads 0.5, 1, 1.5, 2 and the fifth frame bites, since 1.5 is
    // not yet greater.
    if (rate > punchRate) {
        punch = true;
        rate = 0;
    } else {
        rate += Time::deltaTime();
    }
    if (!punch) return;
    punch = false;
    if (audio) {
        audio->clip = Ref<AudioClipAsset>();
        audio->loop = false;
        audio->stop();
    }
    if (animator) animator->setTrigger("Attack");
    // With the default punchRate the collider goes off 1.5 seconds after a bite, before the next
    // bite can switch it on.
    invoke("re_oncollider", 0.5f);
    invoke("re_offcollider", 1.5f);
    if (audio && attacksound) audio->playOneShot(attacksound.get(), 0.6f);
}

void PrisonDogcontroller::re_oncollider() {
    if (enemycol) enemycol->setEnabled(true);
}

void PrisonDogcontroller::re_offcollider() {
    if (enemycol) enemycol->setEnabled(false);
    if (audio) {
        audio->clip = barksound;
        audio->loop = true;
        audio->play();
    }
}

void PrisonDogcontroller::UpdateRotation() {
    if (!Target) return;
    Vector3 to = Target->transform()->position() - transform()->position();
    if (to.magnitude() < 1e-4f) return;
    const float targetYaw = Quaternion::lookRotation(to).eulerAngles().y;
    const Vector3 e = transform()->eulerAngles();
    // Covers a share of the remaining angle, 12% in a 0.02 second frame; the cap at 1 keeps a
    // frame longer than a sixth of a second from overshooting.
    const float yaw = Mathf::lerpAngle(e.y, targetYaw, std::min(1.f, Time::deltaTime() * 6));
    transform()->setEulerAngles(Vector3(e.x, yaw, e.z));
}

void PrisonDogcontroller::describe(TypeBuilder<PrisonDogcontroller>& t) {
    t.field("animator", &PrisonDogcontroller::animator)
        .field("navAgent", &PrisonDogcontroller::navAgent)
        .field("audio", &PrisonDogcontroller::audio)
        .field("distance", &PrisonDogcontroller::distance)
        .field("Target", &PrisonDogcontroller::Target)
        .field("dead", &PrisonDogcontroller::dead)
        .field("navstopdistance", &PrisonDogcontroller::navstopdistance)
        .field("canPunch", &PrisonDogcontroller::canPunch)
        .field("punch", &PrisonDogcontroller::punch)
        .field("punchRate", &PrisonDogcontroller::punchRate)
        .field("rate", &PrisonDogcontroller::rate)
        .field("max_followdistance", &PrisonDogcontroller::max_followdistance)
        .field("enemycol", &PrisonDogcontroller::enemycol)
        .field("barksound", &PrisonDogcontroller::barksound)
        .field("attacksound", &PrisonDogcontroller::attacksound)
        .op("re_oncollider", &PrisonDogcontroller::re_oncollider)
        .op("re_offcollider", &PrisonDogcontroller::re_offcollider)
        .op("UpdateRotation", &PrisonDogcontroller::UpdateRotation);
}
