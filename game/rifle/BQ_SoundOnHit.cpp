/*
 * Picks a random clip when the object starts and plays it once, then on each update ties the
 * source's pitch to the game's time scale.
 */
#include "game/rifle/BQ_SoundOnHit.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace hunt;

void BQ_SoundOnHit::start() {
    if (!audiosource) audiosource = Ref<AudioSource>(getComponent<AudioSource>());
    if (!audiosource) return;
    // A time scale of 0.015 gives a pitch of 0.5, and 0.8 gives 0.8.
    audiosource->pitch = std::max(Time::timeScale(), 0.5f);
    if (Sounds.empty()) return;
    AudioClipAsset* clip = Sounds[Random::Range(0, static_cast<int>(Sounds.size()))].get();
    if (clip && audiosource->isActiveAndEnabled()) audiosource->playOneShot(clip);
}

void BQ_SoundOnHit::update() {
    if (audiosource) audiosource->pitch = std::max(Time::timeScale(), 0.5f);
}

void BQ_SoundOnHit::describe(TypeBuilder<BQ_SoundOnHit>& t) {
    t.field("audiosource", &BQ_SoundOnHit::audiosource).field("Sounds", &BQ_SoundOnHit::Sounds);
}
