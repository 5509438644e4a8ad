#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipPreparer.h"
#include "engine/core/EngineSystem.h"

namespace hunt {

class AudioClipAsset;
class AudioListener;
class AudioSource;
class Engine;
class SoundLibrary;

// The engine's sound: owns the AudioDevice, gives every enabled AudioSource a device source and,
// in the draw phase of each frame, hands the device the sources' settings and places, the
// listener's pose and volume, the pause, and the frame's real time (slow motion does not slow the
// mix; it lowers the pitch the game sets).
//
// Install it at start-up, before scenes that name clips load: install() adds the system and the
// "AudioClip" asset loader. of() installs one with the null back end on first use if the program
// did not. With the null back end the device keeps a play log: what was played, when, at what
// pitch and volume.
//
// Clips are made when first needed: a source's own clip when the source is enabled, any other
// clip when it is first played. So that a shot or a hit does not wait for its clip, the frame after
// a scene's first frame hands the preparer every clip a component of the scene holds in a field
// (the rifles', the animals', the templates'), active or not, but for the sources' own clips: an
// ambience on a source that is never enabled (another environment's) is never made.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioDeviceOptions& options);
    ~AudioSystem() override;

    static AudioSystem& install(Engine& engine, const AudioDeviceOptions& options);
    static AudioSystem& of(Engine& engine);
    static AudioSystem* find(const Engine& engine);
    // The running engine's system, or null.
    static AudioSystem* current();

    AudioDevice& device() { return *device_; }
    const AudioDevice& device() const { return *device_; }
    SoundLibrary& sounds() { return *sounds_; }
    const PlayLog& playLog() const { return device_->playLog(); }
    // Play-log entries of one source, oldest first.
    std::vector<AudioPlayRecord> playsOf(const AudioSource& source) const;

    // A pause of the program's own, apart from the game's AudioListener::pause(): the window is
    // minimised or the app is in the background. The device is paused while either holds.
    void setBackgroundPause(bool paused);
    bool backgroundPause() const { return backgroundPause_; }
    bool paused() const { return device_->paused(); }

    // The listener the mix is heard from, or null.
    AudioListener* listener() const;
    size_t sourceCount() const { return sources_.size(); }

    void draw(Engine& engine) override;
    void sceneActivated(Engine& engine, Scene& scene) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

    ClipPreparer& preparer() { return preparer_; }
    // The clips the scene's components hold for later, not yet made (what the preparer is handed).
    static std::vector<std::shared_ptr<DeferredClip>> clipsHeldBy(const Scene& scene);

    // For the components.
    void enlist(AudioSource* source);
    void delist(AudioSource* source);
    void enlist(AudioListener* listener);
    void delist(AudioListener* listener);
    void play(AudioSource& source);
    void playOneShot(AudioSource& source, const AudioClipAsset& clip, float volumeScale);

private:
    void sync(AudioSource& source);
    void applyPause();
    void applyListener();

    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<SoundLibrary> sounds_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool backgroundPause_ = false;
    bool listenerPlaced_ = false;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
    Scene* toPrepare_ = nullptr;  // its clips go to the preparer after its first frame
    int framesToPrepare_ = 0;
    ClipPreparer preparer_;
};

}  // namespace hunt
