#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace hunt {

// Sound through OpenAL Soft. Either on a real output device, or on a loopback device that mixes
// only when render() asks, as fast as it can (tests, recording to a file). Each clip is uploaded
// to one AL buffer the first time it is played and kept for the back end's life; a streamed clip
// is read and queued a piece at a time ahead of the mixer instead.
class OpenAlBackend : public AudioBackend {
public:
    // Null (and `error` says why) when the device does not open. An empty name is the default
    // device.
    static std::unique_ptr<OpenAlBackend> openDevice(const std::string& deviceName, std::string& error);
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, std::string& error);
    ~OpenAlBackend() override;

    const char* name() const override;
    Voice createVoice() override;
    void destroyVoice(Voice v) override;
    void setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) override;
    void setGain(Voice v, float gain) override;
    void setPitch(Voice v, float pitch) override;
    void setLooping(Voice v, bool loop) override;
    void setPosition(Voice v, Vector3 relativeToListener) override;
    void setDistances(Voice v, float minDistance, float maxDistance) override;
    void play(Voice v) override;
    void pause(Voice v) override;
    void resume(Voice v) override;
    void stop(Voice v) override;
    bool isActive(Voice v) const override;
    bool isPaused(Voice v) const override;
    void setMasterGain(float gain) override;
    void advance(double seconds) override;
    bool canRender() const override;
    void render(float* stereo, size_t frames) override;
    int sampleRate() const override;

    // Clips uploaded so far (each once).
    size_t bufferCount() const;

    struct Impl;

private:
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace hunt
