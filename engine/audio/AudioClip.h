#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hunt {

class ClipStream;

// A sound: interleaved float samples in [-1, 1] at one sample rate, mono or stereo. Either held
// whole in memory, or streamed: only its length is known up front, and each play reads it a
// piece at a time through a stream of its own (a long recording, decoded as it plays).
class AudioClip {
public:
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMaxChannels = 2;

    AudioClip() = default;
    // Throws AudioError for a rate or channel count out of range, or a sample count that is not a
    // whole number of frames.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // A streamed clip of `frames` frames; `open` gives a stream from its start. Throws AudioError
    // as the other does.
    using OpenStream = std::function<std::unique_ptr<ClipStream>()>;
    AudioClip(std::string name, int sampleRate, int channels, size_t frames, OpenStream open);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    size_t frames() const { return open_ ? frames_ : channels_ ? samples_.size() / size_t(channels_) : 0; }
    double lengthSeconds() const { return sampleRate_ ? double(frames()) / sampleRate_ : 0.0; }
    bool empty() const { return frames() == 0; }
    bool streamed() const { return bool(open_); }
    // A stream from the start: the clip's own for a streamed clip, else one over the samples
    // (which must outlive it). May throw AudioError.
    std::unique_ptr<ClipStream> openStream() const;

    // Largest absolute sample and root mean square over all samples (a streamed clip is read
    // through for them, up to any damage).
    float peak() const;
    float rms() const;

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
    size_t frames_ = 0;  // a streamed clip's
    OpenStream open_;
};

}  // namespace hunt
