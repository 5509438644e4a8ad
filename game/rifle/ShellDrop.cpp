#include "game/rifle/ShellDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

using namespace hunt;

namespace {
// A change of velocity in one step this much larger than gravity's is a knock against something.
constexpr float kKnock = 0.6f;
constexpr float kMaxSpin = 7;
}  // namespace

void ShellDrop::start() {
    auto* source = getComponent<AudioSource>();
    if (source && !Sounds.empty()) audiosource = Ref<AudioSource>(source);
}

void ShellDrop::update() {
    if (audiosource) audiosource->pitch = Time::timeScale();
}

void ShellDrop::fixedUpdate() {
    auto* body = getComponent<Rigidbody>();
    if (!body) return;
    // A casing is light and small: the rifle's spin would turn it thousands of times a second.
    // Spun no faster than a rigid body usually may (7 radians a second), it tumbles as one does.
    const Vector3 w = body->angularVelocity();
    if (w.magnitude() > kMaxSpin) body->setAngularVelocity(w.normalized() * kMaxSpin);
    const Vector3 v = body->velocity();
    const float gravityStep = 9.81f * Time::deltaTime();
    // The physics back end reports no contacts to game code: a knock shows as a sudden change of
    // velocity while the casing was moving.
    if (moving_ && (v - lastVelocity_).magnitude() > gravityStep + kKnock) OnCollisionEnter();
    moving_ = v.magnitude() > kKnock;
    lastVelocity_ = v;
}

void ShellDrop::OnCollisionEnter() {
    if (audiosource && !Sounds.empty()) {
        const auto& clip = Sounds[Random::Range(0, static_cast<int>(Sounds.size()))];
        if (clip && audiosource->isActiveAndEnabled()) audiosource->playOneShot(clip.get());
    }
    if (ParticleHit) {
        Engine& engine = Engine::current();
        if (GameObject* fx = engine.instantiate(*ParticleHit, transform()->position(), transform()->rotation()))
            engine.destroy(fx, 3);
    }
}

void ShellDrop::describe(TypeBuilder<ShellDrop>& t) {
    t.field("audiosource", &ShellDrop::audiosource)
        .field("ParticleHit", &ShellDrop::ParticleHit)
        .field("Sounds", &ShellDrop::Sounds)
        .op("OnCollisionEnter", &ShellDrop::OnCollisionEnter);
}
