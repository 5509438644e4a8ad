/*
 * Checks a clip's format when it is built and measures its loudness. The peak and rms methods
 * share eachSample, which hands over the samples from memory or, for a streamed clip, decodes them
 * piece by piece through a ClipStreamPlay.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioError.h"
#include "engine/audio/ClipStream.h"

namespace hunt {

namespace {
void check(const std::string& name, int sampleRate, int channels) {
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate)
        throw AudioError("clip '" + name + "': sample rate " + std::to_string(sampleRate) + " is out of range");
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        throw AudioError("clip '" + name + "': " + std::to_string(channels) + " channels are not supported");
}

// Every sample of the clip to `f`, whole or streamed.
template <class F>
void eachSample(const AudioClip& clip, F&& f) {
    if (!clip.streamed()) {
        for (float s : clip.samples()) f(s);
        return;
    }
    // The copy carries the opener and no samples, so it is cheap, and the measurement reads a
    // stream of its own.
    ClipStreamPlay play(std::make_shared<AudioClip>(clip));
    std::vector<float> piece(ClipStreamPlay::kPieceFrames * size_t(clip.channels()));
    // The count returned is in frames, so a stereo piece holds twice as many floats; 0 ends the
    // loop.
    while (size_t n = play.read(piece.data(), ClipStreamPlay::kPieceFrames, false))
        for (size_t i = 0; i < n * size_t(clip.channels()); ++i) f(piece[i]);
}
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    // Comes before the division below, which needs channels to be at least 1.
    check(name_, sampleRate, channels);
    if (samples_.size() % size_t(channels) != 0)
        throw AudioError("clip '" + name_ + "': sample count is not a whole number of frames");
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, size_t frames, OpenStream open)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames), open_(std::move(open)) {
    check(name_, sampleRate, channels);
    if (!open_) throw AudioError("clip '" + name_ + "': a streamed clip needs its stream");
}

float AudioClip::peak() const {
    float p = 0;
    eachSample(*this, [&p](float s) { p = std::max(p, std::fabs(s)); });
    return p;
}

float AudioClip::rms() const {
    double sum = 0;
    size_t n = 0;
    eachSample(*this, [&](float s) {
        sum += double(s) * s;
        ++n;
    });
    // Samples 0.5 and -0.5 give sqrt(0.5 / 2) = 0.5; a clip with no samples gives 0.
    return n ? float(std::sqrt(sum / double(n))) : 0.0f;
}

}  // namespace hunt
