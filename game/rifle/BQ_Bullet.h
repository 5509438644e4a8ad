#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"

class BQ_ActionPreset;
class BQ_BulletHiter;

// One shot in flight. Switching the component on starts the flight: the bullet flies along its
// forward direction at MuzzleVelocity, tests the stretch it has just flown with a strike ray every
// physics step, hands a strike to the hit receiver on the struck collider, sends the damage
// message up from it, and reports its flight to the preset the action camera gave it.
//
// The bullet carries a Rigidbody but no collider: nothing collides with it and no ray meets it,
// so it moves itself each physics step by its velocity (and gravity when the Rigidbody uses it).
class BQ_Bullet : public hunt::Component {
    HUNT_COMPONENT(BQ_Bullet)
public:
    static hunt::Ref<BQ_Bullet> inst;

    hunt::Ref<hunt::Prefab> ParticleHit;
    bool ParticleSticky = false;
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790;
    int LifeTime = 3;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40;
    float FirstRaylength = 20;
    float DetectorLength = 2000;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    hunt::Ref<hunt::GameObject> frontShine;
    hunt::Ref<hunt::LineRenderer> lineRenderer;
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    hunt::Ref<BQ_ActionPreset> actionPreset;
    hunt::Vector3 pointShoot;
    hunt::Vector3 initialPosition;
    hunt::Vector3 initialVelocity;
    hunt::Vector3 initialDirection;
    std::vector<hunt::Ref<hunt::Collider>> hittedList;
    float runningmMagnitude = 0;
    hunt::Vector3 latestPosition;
    int hitcount = 0;
    bool targetdetected = false;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;
    // The end of the bullet's life (invoked LifeTime seconds after its flight starts).
    void LifeEnd();

    // The velocity the bullet flies at.
    hunt::Vector3 velocity() const { return velocity_; }
    bool flying() const { return flying_; }

    static void describe(hunt::TypeBuilder<BQ_Bullet>& t);

private:
    bool strikeRay(bool first);
    void straightLookAhead();
    void curvedPrediction();
    void runningLookAhead();
    bool passesTags(const hunt::RaycastHit& hit) const;
    bool alreadyHit(const hunt::Collider* c) const;
    bool usesGravity() const;
    // Destroys the bullet after `delay` seconds of game time, with any camera taken off it first.
    void finish(float delay);

    hunt::Vector3 velocity_;
    bool flying_ = false;
    bool awoken_ = false;
    float moved_ = 0;  // how far this physics step moved the bullet
    std::vector<hunt::RaycastHit> hits_;  // reused by every ray
    std::vector<hunt::RaycastHit> kept_;
};
