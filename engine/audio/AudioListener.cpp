/*
 * Keeps listeners enlisted with the AudioSystem while they are enabled, and holds the global pause
 * flag. Setting the flag does not touch the device: AudioSystem reads it in applyPause(), so it
 * takes effect at the next play or draw.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace hunt {
namespace {
// Process-wide like the sound device it stands for; a fresh start is not paused.
bool g_paused = false;

// Null without a current engine. Only onEnable() asks to create, so disabling or destroying a
// listener never installs a sound system.
AudioSystem* systemOf(bool create) {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    return create ? &AudioSystem::of(*e) : AudioSystem::find(*e);
}
}  // namespace

AudioListener::~AudioListener() {
    if (AudioSystem* s = systemOf(false)) s->delist(this);
}

bool AudioListener::pause() {
    return g_paused;
}
void AudioListener::setPause(bool paused) {
    g_paused = paused;
}

void AudioListener::onEnable() {
    if (AudioSystem* s = systemOf(true)) s->enlist(this);
}

void AudioListener::onDisable() {
    if (AudioSystem* s = systemOf(false)) s->delist(this);
}

void AudioListener::describe(TypeBuilder<AudioListener>& t) {
    t.field("volume", &AudioListener::volume).staticField("pause", &g_paused);
}

}  // namespace hunt
