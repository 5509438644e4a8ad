#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/ClipStream.h"

namespace hunt {

AudioBackend::Voice NullAudioBackend::createVoice() {
    voices_[next_] = {};
    return next_++;
}

NullAudioBackend::VoiceState* NullAudioBackend::find(Voice v) {
    auto it = voices_.find(v);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) {
    if (auto* s = find(v)) {
        s->state = State::Stopped;
        s->position = 0;
        s->clip = clip;
    }
}

void NullAudioBackend::setGain(Voice v, float gain) {
    if (auto* s = find(v)) s->gain = gain;
}
void NullAudioBackend::setPitch(Voice v, float pitch) {
    if (auto* s = find(v)) s->pitch = pitch;
}
void NullAudioBackend::setLooping(Voice v, bool loop) {
    if (auto* s = find(v)) s->loop = loop;
}

void NullAudioBackend::play(Voice v) {
    auto* s = find(v);
    if (!s) return;
    s->position = 0;
    s->state = s->clip && !s->clip->empty() ? State::Playing : State::Stopped;
    if (s->state == State::Playing && s->clip->streamed()) {
        ClipStreamPlay play(s->clip);
        std::vector<float> piece(ClipStreamPlay::kPieceFrames * size_t(s->clip->channels()));
        size_t read = 0;
        for (size_t i = 0; i < ClipStreamPlay::kReadAheadPieces; ++i)
            read += play.read(piece.data(), ClipStreamPlay::kPieceFrames, s->loop);
        // Damaged within the first pieces: silent, as a mixer would go.
        if (play.ended() && read < std::min(s->clip->frames(), ClipStreamPlay::kPieceFrames * ClipStreamPlay::kReadAheadPieces))
            s->state = State::Stopped;
    }
}
void NullAudioBackend::pause(Voice v) {
    if (auto* s = find(v); s && s->state == State::Playing) s->state = State::Paused;
}
void NullAudioBackend::resume(Voice v) {
    if (auto* s = find(v); s && s->state == State::Paused) s->state = State::Playing;
}
void NullAudioBackend::stop(Voice v) {
    if (auto* s = find(v)) {
        s->state = State::Stopped;
        s->position = 0;
    }
}

bool NullAudioBackend::isActive(Voice v) const {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.state != State::Stopped;
}
bool NullAudioBackend::isPaused(Voice v) const {
    auto it = voices_.find(v);
    return it != voices_.end() && it->second.state == State::Paused;
}

void NullAudioBackend::advance(double seconds) {
    for (auto& [v, s] : voices_) {
        if (s.state != State::Playing) continue;
        s.position += seconds * std::max(0.0f, s.pitch);
        const double length = s.clip->lengthSeconds();
        if (s.position >= length) {
            if (s.loop && length > 0) {
                s.position = std::fmod(s.position, length);
            } else {
                s.state = State::Stopped;
                s.position = 0;
            }
        }
    }
}

double NullAudioBackend::playhead(Voice v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second.position;
}

}  // namespace hunt
