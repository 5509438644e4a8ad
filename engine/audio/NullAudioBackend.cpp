/*
 * Moves voices between stopped, playing and paused, and keeps their time without a device. A
 * voice's number is its place in voices_ plus one, so 0 is never a voice, and calls with a number
 * that find() does not know change nothing. The control calls change state through setState(),
 * which keeps playing_ in step; advance() then moves the playheads of the voices listed there and
 * takes out those that reach their end.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/ClipStream.h"

namespace hunt {

AudioBackend::Voice NullAudioBackend::createVoice() {
    voices_.push_back({});
    voices_.back().made = true;
    // Room for every voice at once, so setState() does not allocate when a sound starts.
    playing_.reserve(voices_.size());
    return static_cast<Voice>(voices_.size());
}

void NullAudioBackend::destroyVoice(Voice v) {
    if (auto* s = find(v)) {
        // Must come before the slot is cleared: advance() uses the clip of each listed voice
        // unchecked. Clearing also resets made, so the number is unknown from here on, and
        // createVoice() does not hand it out again.
        setState(v, *s, State::Stopped);
        *s = {};
    }
}

NullAudioBackend::VoiceState* NullAudioBackend::find(Voice v) {
    return v >= 1 && v <= voices_.size() && voices_[v - 1].made ? &voices_[v - 1] : nullptr;
}
const NullAudioBackend::VoiceState* NullAudioBackend::find(Voice v) const {
    return v >= 1 && v <= voices_.size() && voices_[v - 1].made ? &voices_[v - 1] : nullptr;
}

// Keeps the list of playing voices in step with the voice's state.
void NullAudioBackend::setState(Voice v, VoiceState& s, State state) {
    // Only a change of state touches the list, so a voice played twice is still listed once.
    if (state == State::Playing && s.state != State::Playing) playing_.push_back(v);
    if (state != State::Playing && s.state == State::Playing) std::erase(playing_, v);
    s.state = state;
}

void NullAudioBackend::setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) {
    if (auto* s = find(v)) {
        setState(v, *s, State::Stopped);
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
    setState(v, *s, s->clip && !s->clip->empty() ? State::Playing : State::Stopped);
    if (s->state == State::Playing && s->clip->streamed()) {
        ClipStreamPlay play(s->clip);
        std::vector<float> piece(ClipStreamPlay::kPieceFrames * size_t(s->clip->channels()));
        // Tells damage from a short clip's normal end. Of 10000 frames, a play that ends after all
        // 10000 goes on, while one that ends after 6000 is stopped.
        size_t read = 0;
        for (size_t i = 0; i < ClipStreamPlay::kReadAheadPieces; ++i)
            read += play.read(piece.data(), ClipStreamPlay::kPieceFrames, s->loop);
        // Damaged within the first pieces: silent, as a mixer would go.
        if (play.ended() && read < std::min(s->clip->frames(), ClipStreamPlay::kPieceFrames * ClipStreamPlay::kReadAheadPieces))
            setState(v, *s, State::Stopped);
    }
}
void NullAudioBackend::pause(Voice v) {
    // The position is kept, so resume() goes on from the same place, whereas play() starts again
    // from 0.
    if (auto* s = find(v); s && s->state == State::Playing) setState(v, *s, State::Paused);
}
void NullAudioBackend::resume(Voice v) {
    if (auto* s = find(v); s && s->state == State::Paused) setState(v, *s, State::Playing);
}
void NullAudioBackend::stop(Voice v) {
    if (auto* s = find(v)) {
        setState(v, *s, State::Stopped);
        s->position = 0;
    }
}

bool NullAudioBackend::isActive(Voice v) const {
    const VoiceState* s = find(v);
    return s && s->state != State::Stopped;
}
bool NullAudioBackend::isPaused(Voice v) const {
    const VoiceState* s = find(v);
    return s && s->state == State::Paused;
}

void NullAudioBackend::advance(double seconds) {
    for (size_t i = 0; i < playing_.size();) {
        const Voice v = playing_[i];
        VoiceState& s = voices_[v - 1];
        // A negative pitch holds the playhead still instead of running it backwards.
        s.position += seconds * std::max(0.0f, s.pitch);
        const double length = s.clip->lengthSeconds();
        // A looping clip of no length stops here as well, which keeps a zero divisor out of the
        // fmod below.
        if (s.position >= length && !(s.loop && length > 0)) {
            // Set directly because the list entry is erased by its index here, without the search
            // setState() makes.
            s.state = State::Stopped;
            s.position = 0;
            playing_.erase(playing_.begin() + long(i));
            // The next voice has moved into place i, so i must not be raised.
            continue;
        }
        // One step may pass several loops: 7.5 s into a 2 s clip lands at 1.5 s.
        if (s.position >= length) s.position = std::fmod(s.position, length);
        ++i;
    }
}

double NullAudioBackend::playhead(Voice v) const {
    const VoiceState* s = find(v);
    return s ? s->position : 0;
}

}  // namespace hunt
