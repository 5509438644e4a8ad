#pragma once
#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"

namespace hunt {

class AudioSystem;

// Plays a clip from its object's place. The settings are plain fields; the sound system hands
// them to the device when the source plays and again every frame, so a pitch change (slow motion)
// reaches a clip that is already playing. A source sounds only while it is enabled on an active
// object: disabling it stops it; enabling it plays its clip when playOnAwake is set.
class AudioSource : public Component {
    HUNT_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    Ref<AudioClipAsset> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate, >= 0
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0;  // 0: 2D, 1: placed in the world
    float minDistance = 1;
    float maxDistance = 500;
    bool mute = false;

    // Plays the clip from the start (a playing clip starts over). A warning and nothing more on a
    // disabled source.
    void play();
    // Plays `oneShot` once on top of whatever this source is playing, at volume × volumeScale.
    void playOneShot(AudioClipAsset* oneShot, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void stop();
    // The source's own clip is playing (a clip held by the global pause counts).
    bool isPlaying() const;
    // The clip or any one-shot is still sounding.
    bool isSounding() const;
    // The device's id for this source while it is enabled (0 otherwise): play-log records carry it.
    AudioSourceId deviceSource() const { return deviceId_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    AudioSystem* system() const;

    AudioSourceId deviceId_ = 0;
    // What the device was last given, so a frame pushes only what changed.
    struct Applied {
        const AudioClipAsset* clip = nullptr;
        float volume = -1, pitch = -1, blend = -1, minDistance = -1, maxDistance = -1;
        int loop = -1;
        Vector3 position{1e30f, 1e30f, 1e30f};
    } applied_;
};

}  // namespace hunt
