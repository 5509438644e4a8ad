#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace hunt {

// The silent back end: no device, but voices keep time. A voice plays on by advance() times its
// pitch and stops at the end of a clip that does not loop, so "is it still playing" answers as it
// would with sound. Voices are kept by number in one list, and advance() walks only the ones
// playing.
// A streamed clip's play reads the pieces a mixer reads ahead when it starts (so a play costs, and
// finds a damaged start, as with sound); nothing is read after that.
class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    Voice createVoice() override;
    void destroyVoice(Voice v) override;
    void setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) override;
    void setGain(Voice v, float gain) override;
    void setPitch(Voice v, float pitch) override;
    void setLooping(Voice v, bool loop) override;
    void setPosition(Voice, Vector3) override {}
    void setDistances(Voice, float, float) override {}
    void play(Voice v) override;
    void pause(Voice v) override;
    void resume(Voice v) override;
    void stop(Voice v) override;
    bool isActive(Voice v) const override;
    bool isPaused(Voice v) const override;
    void setMasterGain(float) override {}
    void advance(double seconds) override;
    int sampleRate() const override { return 48000; }

    // Where a voice is in its clip, in seconds (for tests of the device).
    double playhead(Voice v) const;

private:
    enum class State { Stopped, Playing, Paused };
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1, pitch = 1;
        bool loop = false;
        State state = State::Stopped;
        double position = 0;
        bool made = false;
    };
    VoiceState* find(Voice v);
    const VoiceState* find(Voice v) const;
    void setState(Voice v, VoiceState& s, State state);
    std::vector<VoiceState> voices_;  // voice v at v - 1
    std::vector<Voice> playing_;

};

}  // namespace hunt
