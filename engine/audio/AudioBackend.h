#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

namespace hunt {

// What AudioDevice asks of a sound back end: voices that play one clip each. Positions are given
// relative to the listener in the engine's axes (x right, y up, z forward); the device does the
// listener transform and the spatial blend itself.
class AudioBackend {
public:
    using Voice = uint32_t;  // 0 is no voice

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // 0 when no more voices can be made.
    virtual Voice createVoice() = 0;
    virtual void destroyVoice(Voice v) = 0;
    // Stops the voice and gives it this clip (null: none).
    virtual void setClip(Voice v, const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void setGain(Voice v, float gain) = 0;
    virtual void setPitch(Voice v, float pitch) = 0;
    virtual void setLooping(Voice v, bool loop) = 0;
    virtual void setPosition(Voice v, Vector3 relativeToListener) = 0;
    // Inverse-distance roll-off: full volume up to minDistance, no further fall past maxDistance.
    virtual void setDistances(Voice v, float minDistance, float maxDistance) = 0;

    virtual void play(Voice v) = 0;  // from the start
    virtual void pause(Voice v) = 0;
    virtual void resume(Voice v) = 0;
    virtual void stop(Voice v) = 0;
    // Playing or paused (not yet at the end of a clip that does not loop).
    virtual bool isActive(Voice v) const = 0;
    virtual bool isPaused(Voice v) const = 0;

    virtual void setMasterGain(float gain) = 0;
    // Time passes by this much real time (the null back end plays its voices on by it).
    virtual void advance(double seconds) { (void)seconds; }

    // Back ends with no device of their own render the mix on request: interleaved stereo floats.
    virtual bool canRender() const { return false; }
    virtual void render(float* stereo, size_t frames) { (void)stereo, (void)frames; }
    virtual int sampleRate() const = 0;
};

}  // namespace hunt
