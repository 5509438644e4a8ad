#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/audio/AudioError.h"

namespace hunt {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
        throw AudioError("clip '" + name_ + "': sample rate " + std::to_string(sampleRate) + " is out of range");
    if (channels < 1 || channels > kMaxChannels)
        throw AudioError("clip '" + name_ + "': " + std::to_string(channels) + " channels are not supported");
    if (samples_.size() % size_t(channels) != 0)
        throw AudioError("clip '" + name_ + "': sample count is not a whole number of frames");
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float s : samples_) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples_.size())));
}

}  // namespace hunt
