#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace hunt {

// A sound held in memory: interleaved float samples in [-1, 1] at one sample rate, mono or stereo.
class AudioClip {
public:
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMaxChannels = 2;

    AudioClip() = default;
    // Throws AudioError for a rate or channel count out of range, or a sample count that is not a
    // whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    size_t frames() const { return channels_ ? samples_.size() / size_t(channels_) : 0; }
    double lengthSeconds() const { return sampleRate_ ? double(frames()) / sampleRate_ : 0.0; }
    bool empty() const { return samples_.empty(); }

    // Largest absolute sample and root mean square over all samples.
    float peak() const;
    float rms() const;

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
};

}  // namespace hunt
