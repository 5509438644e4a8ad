#pragma once
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

// A spent casing thrown out by a rifle: it rings on each knock against the ground and follows
// the time scale with its pitch.
class ShellDrop : public hunt::Component {
    HUNT_COMPONENT(ShellDrop)
public:
    hunt::Ref<hunt::AudioSource> audiosource;
    hunt::Ref<hunt::GameObject> ParticleHit;
    std::vector<hunt::Ref<hunt::AudioClipAsset>> Sounds;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    // A knock against something: a random one of Sounds, and the hit effect for 3 s.
    void OnCollisionEnter();

    static void describe(hunt::TypeBuilder<ShellDrop>& t);

private:
    hunt::Vector3 lastVelocity_;
    bool moving_ = false;
};
