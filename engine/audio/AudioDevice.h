#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/PlayLog.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hunt {

class AudioBackend;
class WavWriter;

enum class AudioOutput {
    Device,    // the default (or a named) sound device; the null back end when none opens
    Null,      // no sound at all, with a log of what was played
    Loopback,  // OpenAL mixing on request only: render() returns the mix (tests)
    WavFile,   // the mix of every update() is written to a WAV file
};

struct AudioDeviceOptions {
    AudioOutput output = AudioOutput::Device;
    std::string deviceName;  // Device: empty for the default
    std::string wavPath;     // WavFile
    int sampleRate = 48000;  // Loopback and WavFile
    size_t maxVoices = 64;   // sources and one-shot voices together, all made when the device opens
    size_t playLogCapacity = PlayLog::kDefaultCapacity;  // plays the log keeps (when it keeps one)
    // Recordings at least this long are streamed: decoded a piece at a time as they play.
    double streamFromSeconds = 8;
};

// The game's sound: sources that play clips at a volume and pitch, 2D or placed in the world, one
// listener, and a global pause. A source plays one clip at a time; playOneShot() lays further
// clips over it on extra voices without cutting it. The back end is OpenAL Soft or the null back
// end; opening a device that does not exist logs one line and goes on with the null back end.
// The voices and the lists that track them are made when the device opens, so playing, stopping
// and pausing allocate nothing.
class AudioDevice {
public:
    explicit AudioDevice(const AudioDeviceOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // What is actually in use: Null after a failed Device or WavFile open.
    AudioOutput output() const { return output_; }
    const char* backendName() const;
    int sampleRate() const;

    AudioSourceId createSource();
    void destroySource(AudioSourceId id);
    // Stops the source and gives it a clip to play().
    void setClip(AudioSourceId id, std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> clip(AudioSourceId id) const;
    void setVolume(AudioSourceId id, float volume);  // 0..1
    void setPitch(AudioSourceId id, float pitch);    // playback rate; also moves the source's one-shots
    void setLoop(AudioSourceId id, bool loop);
    void setPosition(AudioSourceId id, Vector3 worldPosition);
    // 0: heard as 2D, from the listener's own place; 1: fully placed at its world position.
    void setSpatialBlend(AudioSourceId id, float blend);
    void setDistances(AudioSourceId id, float minDistance, float maxDistance);
    // Plays the source's clip from the start (a playing clip starts over).
    void play(AudioSourceId id);
    // Plays `clip` once on an extra voice at the source's pitch, volume × volumeScale and place.
    void playOneShot(AudioSourceId id, std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Stops the clip and the source's one-shots.
    void stop(AudioSourceId id);
    // The source's own clip is playing (held by the global pause counts as playing).
    bool isPlaying(AudioSourceId id) const;
    // The source's own clip or any of its one-shots.
    bool isSounding(AudioSourceId id) const;

    void setListener(Vector3 position, Quaternion rotation);
    void setMasterVolume(float volume);
    // Holds every voice where it is; sources played during the pause start when it ends.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Once a frame with the real frame time: frees finished one-shot voices, moves the clock and
    // the null back end's voices on and, for WavFile output, writes that much of the mix.
    void update(double realSeconds);
    // Loopback and WavFile only: mixes the next `frames` frames, interleaved stereo.
    std::vector<float> render(size_t frames);
    // WavFile only: finishes the file now (the destructor does so otherwise). Throws AudioError.
    void finishRecording();

    // Seconds of update() time since the device opened.
    double time() const { return time_; }
    // Kept for the null back end (or after keepPlayLog(true)).
    const PlayLog& playLog() const { return playLog_; }
    void clearPlayLog() { playLog_.clear(); }
    void keepPlayLog(bool keep);

    // Voices in use now (sources and one-shots) and uploaded state, for tests and diagnostics.
    size_t voicesInUse() const;

private:
    struct OneShot {
        AudioSourceId source = 0;
        uint32_t voice = 0;
        float scale = 1;
    };
    struct Source {
        uint32_t voice = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1, pitch = 1, blend = 0;
        float minDistance = 1, maxDistance = 500;
        bool loop = false;
        Vector3 position;
    };
    Source* find(AudioSourceId id);
    const Source* find(AudioSourceId id) const;
    uint32_t takeVoice();
    void releaseVoice(uint32_t v);
    void place(const Source& s, uint32_t voice) const;
    void placeOneShots(const Source& s, AudioSourceId id) const;
    // Frees the voices of one-shots that have finished.
    void reclaim();
    // Releases the source's one-shots.
    void dropOneShots(AudioSourceId id);
    void record(const std::string& clip, const Source& s, float volume, bool oneShot, AudioSourceId id);

    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<WavWriter> writer_;
    AudioOutput output_ = AudioOutput::Null;
    size_t maxVoices_ = 64;
    std::map<AudioSourceId, Source> sources_;
    std::vector<OneShot> oneShots_;  // every source's, in the order they were played
    std::vector<uint32_t> freeVoices_;
    size_t voicesMade_ = 0;
    AudioSourceId nextId_ = 1;
    Vector3 listenerPos_;
    Quaternion listenerRot_;
    bool paused_ = false;
    std::vector<uint32_t> heldByPause_;  // voices the pause holds
    std::vector<uint32_t> pending_;      // voices played during the pause
    double time_ = 0;
    uint64_t framesWritten_ = 0;
    std::vector<float> mix_;  // WavFile: the block being written
    bool keepLog_ = false;
    size_t logCapacity_ = PlayLog::kDefaultCapacity;
    PlayLog playLog_{1};
};

}  // namespace hunt
