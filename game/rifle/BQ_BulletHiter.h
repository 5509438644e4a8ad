#pragma once
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/GameObject.h"
#include "engine/data/Prefab.h"
#include "engine/physics/RaycastHit.h"

class BQ_Bullet;

// What a bullet strikes: a collider carrying this (or a zone receiver derived from it) gets the
// strike through OnHit; the bullet's look-ahead rays report such colliders to its camera preset.
class BQ_BulletHiter : public hunt::Component {
    HUNT_COMPONENT(BQ_BulletHiter)
public:
    hunt::Ref<hunt::Prefab> ParticleHit;
    hunt::Ref<hunt::GameObject> RootObject;
    hunt::Ref<hunt::Prefab> DecayFX;
    float DecayDuration = 10;
    std::vector<hunt::Ref<hunt::AudioClipAsset>> Sounds;

    // The impact effect at the hit point, turned along the bullet's flight tilted a little down.
    virtual void OnHit(const hunt::RaycastHit& hit, BQ_Bullet& bullet);
    // A "SoundHit" object at the point playing one of Sounds, gone 3 seconds later.
    void AddAudio(hunt::Vector3 point);

    static void describe(hunt::TypeBuilder<BQ_BulletHiter>& t);
};
