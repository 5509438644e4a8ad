/*
 * Drives one animal as a state machine, for prey and predators alike. Each update() works out what
 * the animal perceives, lets the current state choose a move and then has animate() pick a clip
 * from the resulting state and speed. State changes go through enter(), which restarts stateTime
 * and tidies up the agent, while go() passes targets to the navmesh agent. Damage changes the
 * state directly from outside, but a shot is only noted and acted on in the next update.
 */
#include "game/animals/AnimalAI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/animals/DamageCharacter.h"

using namespace hunt;

namespace {
// Indexed by the clip constants, so the order must follow them and there must be ClipCount names.
constexpr const char* kClipNames[] = {"Idle", "Walk", "Run", "Attack", "Death"};
constexpr float kFallLimit = -60;  // below this an animal has fallen through the ground
// Kept as a plain number in the described state field, so inserting a value in the middle
// renumbers those after it.
enum State { Grazing, Wandering, Alert, Fleeing, Stalking, Attacking, Dead };

// Ignores height, so slopes don't count: (0,0,0) to (3,10,4) is 5.
float flatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void AnimalAI::awake() {
    agent_ = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    animation_ = Ref<Animation>(getComponent<Animation>());
    currentHealth = startHealth;
    // start() takes it again, so a move made between the two calls counts.
    home = transform()->position();
    if (clipPrefix.empty()) {
        // An object named "Deer(Clone)" gets the prefix "Deer" and looks for clips such as
        // "Deer.Idle".
        clipPrefix = gameObject()->name();
        if (auto p = clipPrefix.find('('); p != std::string::npos) clipPrefix.resize(p);
    }
    for (int c = 0; c < ClipCount; ++c) {
        clips_[c] = clipPrefix + "." + kClipNames[c];
        hasClip_[c] = animation_ && animation_->state(clips_[c]) != nullptr;
        // Only predators bite; every animal needs the others.
        if (!hasClip_[c] && animation_ && (c != Attack || predator))
            Log::warning("'" + gameObject()->path() + "' has no clip " + clips_[c] + "; it plays " +
                         (c == Idle ? "nothing" : clips_[Idle]) + " instead");
    }
    if (!agent_) Log::error("'" + gameObject()->path() + "' has an AnimalAI but no NavMeshAgent; it stands still");
}

void AnimalAI::start() {
    home = transform()->position();
    // A grazeTime of 10 gives a wait of 5 to 15 seconds, so animals started together don't all set
    // off at once.
    nextGraze_ = grazeTime * Random::Range(0.5f, 1.5f);
    enter(Grazing);
}

// Searched by tag once and remembered; an empty reference is looked up again on the next call. May
// return null.
GameObject* AnimalAI::player() {
    if (!player_) player_ = Ref<GameObject>(Engine::current().findWithTag("Player"));
    return player_.get();
}

// Restarts stateTime even when the state stays the same. The timeouts in update() depend on that.
void AnimalAI::enter(int next) {
    state = next;
    stateTime = 0;
    // Stalking leaves a stopping distance that Attacking still needs; in other states it would
    // make the animal halt short of its target.
    if (agent_ && next != Stalking && next != Attacking) agent_->stoppingDistance = 0;
    if (next == Grazing || next == Alert || next == Dead) {
        // These states stand still, so the old path must go.
        if (agent_ && agent_->isOnNavMesh()) agent_->resetPath();
    }
}

// Returns whether the agent accepted the target. A refusal is logged once per animal, not every
// frame.
bool AnimalAI::go(Vector3 target, float speed) {
    if (!agent_) return false;
    agent_->speed = speed;
    if (agent_->setDestination(target)) return true;
    if (!loggedNoPath_) {
        Log::warning("'" + gameObject()->path() + "': no way to (" + std::to_string(target.x) + ", " +
                     std::to_string(target.z) + ") on the navmesh; it stays where it is");
        loggedNoPath_ = true;
    }
    return false;
}

void AnimalAI::wander() {
    const float angle = Random::Range(0.f, 6.2831853f);
    // At least 0.3 of the radius, so it doesn't pick a spot right beside home. With a radius of 20
    // the target lies 6 to 20 from home, measured from there and not from the animal, so it
    // doesn't drift away.
    const float r = Random::Range(0.3f, 1.f) * wanderRadius;
    Vector3 target = home + Vector3(std::cos(angle) * r, 0, std::sin(angle) * r);
    if (go(target, walkSpeed)) enter(Wandering);
    else enter(Grazing);
}

void AnimalAI::flee(Vector3 from) {
    threat_ = from;
    Vector3 away = transform()->position() - from;
    away.y = 0;
    // Standing right on the threat gives no direction to normalize, so it runs the way it faces.
    if (away.magnitude() < 0.01f) away = transform()->forward();
    Vector3 target = transform()->position() + away.normalized() * 40.f;
    if (!go(target, runSpeed)) {
        // Cornered: any way but towards the threat.
        Vector3 side(away.z, 0, -away.x);
        // At right angles to the escape direction: away (0,0,1) gives side (1,0,0).
        go(transform()->position() + side.normalized() * 30.f, runSpeed);
    }
    // Entered even if both targets were refused; the time limit in update() then ends the flight.
    enter(Fleeing);
}

void AnimalAI::ApplyDamage(float damage) {
    if (state == Dead) return;
    currentHealth -= damage;
    if (currentHealth <= 0) {
        // Before the agent is disabled, so that enter() can still clear its path.
        enter(Dead);
        if (agent_) agent_->setEnabled(false);
        return;
    }
    // A wounded predator hunts at once, from whatever state it was in. Prey flees from the
    // player's position and keeps its state if there is no player.
    if (predator) {
        enter(Stalking);
    } else if (GameObject* p = player()) {
        flee(p->transform()->position());
    }
}

// Reaches every living animal within its own shotHearing, with height included in the distance. A
// second shot before the next update replaces the point of the first.
void AnimalAI::ShotLanded(Vector3 point) {
    for (AnimalAI* a : Engine::current().findObjectsOfType<AnimalAI>()) {
        if (a->state == Dead) continue;
        if (Vector3::distance(a->transform()->position(), point) <= a->shotHearing) {
            a->heardShot_ = true;
            a->shotAt_ = point;
        }
    }
}

void AnimalAI::hurtPlayer() {
    GameObject* p = player();
    if (!p) return;
    if (auto* health = p->getComponent<DamageCharacter>()) health->ApplyDamage(attackDamage);
}

void AnimalAI::update() {
    const float dt = Time::deltaTime();
    stateTime += dt;
    Transform* t = transform();
    const Vector3 at = t->position();
    if (state != Dead && at.y < kFallLimit) {
        Log::warning("'" + gameObject()->path() + "' fell through the ground; it is put back where it started");
        // With the agent on the navmesh, the move goes through the agent; otherwise the transform
        // is set directly.
        if (agent_ && agent_->isOnNavMesh()) agent_->warp(home);
        else t->setPosition(home);
        enter(Grazing);
        return;
    }
    if (state == Dead) {
        animate();
        return;
    }

    // What it perceives: the player's distance and pace, and shots landing near.
    float distance = 1e9f, pace = 0;
    Vector3 playerAt;
    // Without a player the distance stays huge and the pace zero, so nothing is seen or heard.
    if (GameObject* p = player()) {
        playerAt = p->transform()->position();
        distance = flatDistance(at, playerAt);
        // Needs a position from an earlier update, so the first one gives zero. Moving 0.1 in 0.02
        // seconds is a pace of 5.
        if (havePlayer_ && dt > 0) pace = flatDistance(playerAt, lastPlayer_) / dt;
        lastPlayer_ = playerAt;
        havePlayer_ = true;
    }
    // A grazer notices movement; a predator is looking for the player.
    const bool seen = distance < quietDistance || (distance < noticeDistance && (pace > 0.5f || predator));
    const bool heard = distance < hearingDistance && pace > loudSpeed;
    const bool shot = heardShot_;
    // Cleared whatever the state, so a shot counts for one update only and isn't acted on later by
    // a state that ignored it.
    heardShot_ = false;

    switch (state) {
        case Grazing:
        case Wandering:
            // Prey runs from a shot without the alert pause; a predator becomes alert first.
            if (shot && !predator) {
                flee(shotAt_);
            } else if (seen || heard || shot) {
                enter(Alert);
            } else if (state == Grazing && stateTime > nextGraze_) {
                // Drawn before wander(), so a failed attempt also waits a fresh time before the
                // next.
                nextGraze_ = grazeTime * Random::Range(0.5f, 1.5f);
                wander();
            } else if (state == Wandering && agent_ &&
                       ((!agent_->pathPending() && agent_->remainingDistance() < 0.6f) || stateTime > 30)) {
                // Arrived, or gave up after 30 seconds on the way.
                enter(Grazing);
            }
            break;
        case Alert:
            // Head up, facing the threat, before it makes up its mind.
            if (havePlayer_) {
                Vector3 look = playerAt - at;
                look.y = 0;
                if (look.magnitude() > 0.01f)
                    t->setRotation(Quaternion::slerp(t->rotation(), Quaternion::lookRotation(look), dt * 4));
            }
            // A new shot cuts the wait short. A predator then stalks in any case, while prey flees
            // only if it still senses something and otherwise grazes again.
            if (stateTime >= alertTime || shot) {
                if (predator) enter(Stalking);
                else if (havePlayer_ && (seen || heard || shot)) flee(shot ? shotAt_ : playerAt);
                else enter(Grazing);
            }
            break;
        case Fleeing:
            // The player still in sight or earshot stays the threat; it runs until it is far
            // enough from whatever it runs from.
            if (havePlayer_ && (seen || heard)) threat_ = playerAt;
            // Comes after the player check, so a shot wins when both happen in one update.
            if (shot) threat_ = shotAt_;
            // Each call of flee() restarts stateTime, so the 25 seconds limit one leg of the
            // flight, not all of it.
            if (flatDistance(at, threat_) > safeDistance || stateTime > 25) {
                enter(Grazing);
            } else if (agent_ && !agent_->pathPending() && agent_->remainingDistance() < 2) {
                // The leg is nearly run but the threat is still too close, so it picks another
                // one.
                flee(threat_);
            }
            break;
        case Stalking:
            // Gives up only well beyond hearing: with a hearingDistance of 40, past 60.
            if (!havePlayer_ || distance > hearingDistance * 1.5f) {
                enter(Grazing);
            } else if (distance <= attackDistance) {
                enter(Attacking);
                biteClock_ = attackRate;  // the first bite at once
            } else {
                // Creeps while far, charges from close and slows for the last metres so that it
                // stops in reach rather than running past.
                if (agent_) agent_->stoppingDistance = attackDistance * 0.7f;
                // With walkSpeed 2 and runSpeed 8, it charges at 8 from 10 away, at 6 from 5 and
                // at 2 from 1. walkSpeed must not exceed runSpeed, as std::clamp needs ordered
                // bounds.
                const float charge = std::clamp(distance * 1.2f, walkSpeed, runSpeed);
                go(playerAt, distance < 20 ? charge : walkSpeed);
            }
            break;
        case Attacking:
            // Wider than the distance that starts an attack, so a player at the edge doesn't flip
            // the state back and forth: with 2, it attacks within 2 and lets go past 3.
            if (distance > attackDistance * 1.5f) {
                enter(Stalking);
            } else {
                go(playerAt, walkSpeed);  // keeps facing and following a player who steps back
                biteClock_ += dt;
                if (biteClock_ >= attackRate) {
                    biteClock_ = 0;
                    hurtPlayer();
                    if (animation_ && hasClip_[Attack]) {
                        // Started here for each bite, because animate() does nothing when the
                        // wanted clip is already the current one.
                        animation_->crossFade(clips_[Attack], 0.1f);
                        playing_ = Attack;
                    }
                }
            }
            break;
        default: break;
    }
    animate();
}

// Chooses one clip for the state and speed, and fades only when the choice changes.
void AnimalAI::animate() {
    if (!animation_) return;
    int want = Idle;
    if (state == Dead) {
        want = Death;
    } else if (state == Attacking && playing_ == Attack && stateTime > 0 && biteClock_ < 0.8f) {
        // Holds the bite for 0.8 seconds on biteClock_, so the walk doesn't cut it off.
        want = Attack;
    } else if (agent_ && agent_->isOnNavMesh()) {
        const float speed = agent_->velocity().magnitude();
        // With speeds 2 and 8 it runs above 5, walks above 0.15 and otherwise idles.
        want = speed > (walkSpeed + runSpeed) * 0.5f ? Run : (speed > 0.15f ? Walk : Idle);
        const int moving = want == Run ? Run : Walk;
        // Looked up on first use and kept. The playback speed then follows the real pace: moving
        // at 3 with a walkSpeed of 2 plays the walk at 1.5.
        if (!states_[moving] && hasClip_[moving]) states_[moving] = animation_->state(clips_[moving]);
        if (AnimationState* s = states_[moving]; s && want != Idle)
            s->setSpeed(std::clamp(speed / (want == Run ? runSpeed : walkSpeed), 0.5f, 1.6f));
    }
    // A missing clip falls back to Idle; without that too, the current clip is left alone.
    if (!hasClip_[want]) want = hasClip_[Idle] ? Idle : -1;
    if (want < 0 || want == playing_) return;
    animation_->crossFade(clips_[want], want == Death ? 0.1f : 0.3f);
    playing_ = want;
}

// Besides the tuning values, this exposes running state such as currentHealth and stateTime, and
// makes ApplyDamage callable by name. The strings are the names the type system knows, so renaming
// a member doesn't require changing them.
void AnimalAI::describe(TypeBuilder<AnimalAI>& t) {
    t.field("predator", &AnimalAI::predator)
        .field("startHealth", &AnimalAI::startHealth)
        .field("walkSpeed", &AnimalAI::walkSpeed)
        .field("runSpeed", &AnimalAI::runSpeed)
        .field("wanderRadius", &AnimalAI::wanderRadius)
        .field("grazeTime", &AnimalAI::grazeTime)
        .field("noticeDistance", &AnimalAI::noticeDistance)
        .field("quietDistance", &AnimalAI::quietDistance)
        .field("hearingDistance", &AnimalAI::hearingDistance)
        .field("loudSpeed", &AnimalAI::loudSpeed)
        .field("shotHearing", &AnimalAI::shotHearing)
        .field("alertTime", &AnimalAI::alertTime)
        .field("safeDistance", &AnimalAI::safeDistance)
        .field("attackDistance", &AnimalAI::attackDistance)
        .field("attackRate", &AnimalAI::attackRate)
        .field("attackDamage", &AnimalAI::attackDamage)
        .field("clipPrefix", &AnimalAI::clipPrefix)
        .field("currentHealth", &AnimalAI::currentHealth)
        .field("state", &AnimalAI::state)
        .field("stateTime", &AnimalAI::stateTime)
        .field("home", &AnimalAI::home)
        .op("ApplyDamage", &AnimalAI::ApplyDamage);
}
