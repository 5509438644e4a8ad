/*
 * Connects a source component to its voice in the AudioDevice, by way of AudioSystem. Enabling
 * enlists the source, which gives it a nonzero deviceId_; disabling or destroying it delists it
 * and sets the id back to 0. The calls that play, stop or query check that id first, so on a
 * disabled source they warn, do nothing or answer false.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {

// The id is also zeroed by AudioSystem's destructor, so a source that outlives the system returns
// here without looking for one.
AudioSource::~AudioSource() {
    if (!deviceId_) return;
    if (AudioSystem* s = system()) s->delist(this);
}

AudioSystem* AudioSource::system() const {
    Engine* e = Engine::currentOrNull();
    return e ? AudioSystem::find(*e) : nullptr;
}

// Uses of() rather than system(): the first source enabled may have to install the sound system.
void AudioSource::onEnable() {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    AudioSystem& s = AudioSystem::of(*e);
    s.enlist(this);
    // Must follow enlist(), because AudioSystem::play() returns at once for a source without a
    // device id.
    if (playOnAwake && clip) s.play(*this);
}

void AudioSource::onDisable() {
    if (AudioSystem* s = system()) s->delist(this);
}

// May come after onDisable() has already delisted the source; delist() then finds id 0 and does
// nothing.
void AudioSource::onDestroy() {
    if (AudioSystem* s = system()) s->delist(this);
}

void AudioSource::play() {
    AudioSystem* s = system();
    if (!s || !deviceId_) {
        Log::warning("sound: cannot play the disabled AudioSource on '" +
                     (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return;
    }
    s->play(*this);
}

void AudioSource::playOneShot(AudioClipAsset* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning("sound: playOneShot without a clip on '" +
                     (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return;
    }
    AudioSystem* s = system();
    if (!s || !deviceId_) {
        Log::warning("sound: cannot play the disabled AudioSource on '" +
                     (gameObject() ? gameObject()->name() : std::string("?")) + "'");
        return;
    }
    s->playOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::stop() {
    if (AudioSystem* s = system(); s && deviceId_) s->device().stop(deviceId_);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = system();
    return s && deviceId_ && s->device().isPlaying(deviceId_);
}

bool AudioSource::isSounding() const {
    AudioSystem* s = system();
    return s && deviceId_ && s->device().isSounding(deviceId_);
}

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace hunt
