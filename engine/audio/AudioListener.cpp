#include "engine/audio/AudioListener.h"

#include "engine/data/Statics.h"

namespace hunt {
namespace {
bool g_paused = false;
// Process-wide like the sound device it stands for; a fresh start is not paused.
const bool g_registered = [] {
    Statics::global().add("AudioListener", "pause", &g_paused);
    return true;
}();
}  // namespace

bool AudioListener::pause() { return g_paused; }
void AudioListener::setPause(bool paused) { g_paused = paused; }

void AudioListener::describe(TypeBuilder<AudioListener>& t) { t.field("volume", &AudioListener::volume); }

}  // namespace hunt
