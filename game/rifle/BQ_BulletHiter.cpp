/*
 * Answers a strike with short-lived objects of their own: OnHit places the decay effect and
 * AddAudio a sound source. Neither is parented to the struck object, so they stay in place if it
 * moves or goes away.
 */
#include "game/rifle/BQ_BulletHiter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/BQ_SoundOnHit.h"

using namespace hunt;

void BQ_BulletHiter::OnHit(const RaycastHit& hit, BQ_Bullet& bullet) {
    if (!DecayFX || !DecayFX->root()) return;
    Engine& engine = Engine::current();
    // Tilts the effect slightly below the flight direction: level flight along (0, 0, 1) gives (0,
    // -0.2, 1), about 11 degrees down.
    const Vector3 facing = bullet.transform()->forward() - Vector3::up() * 0.2f;
    GameObject* fx = engine.instantiate(*DecayFX->root(), hit.point, Quaternion::lookRotation(facing));
    if (fx) engine.destroy(fx, DecayDuration);
}

void BQ_BulletHiter::AddAudio(Vector3 point) {
    Engine& engine = Engine::current();
    GameObject* sound = engine.createObject("SoundHit");
    sound->transform()->setPosition(point);
    auto* source = sound->addComponent<AudioSource>();
    source->playOnAwake = false;
    // Fully spatial, so the sound is heard from the strike point.
    source->spatialBlend = 1;
    auto* player = sound->addComponent<BQ_SoundOnHit>();
    player->audiosource = Ref<AudioSource>(source);
    player->Sounds = Sounds;
    engine.destroy(sound, 3);
}

void BQ_BulletHiter::describe(TypeBuilder<BQ_BulletHiter>& t) {
    t.field("ParticleHit", &BQ_BulletHiter::ParticleHit)
        .field("RootObject", &BQ_BulletHiter::RootObject)
        .field("DecayFX", &BQ_BulletHiter::DecayFX)
        .field("DecayDuration", &BQ_BulletHiter::DecayDuration)
        .field("Sounds", &BQ_BulletHiter::Sounds);
}
