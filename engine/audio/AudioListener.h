#pragma once
#include "engine/core/GameObject.h"

namespace hunt {

// The ears of the scene, on the camera's object: the sound system hears from its object's place
// and facing every frame (the most recently enabled listener when there are several). The global
// pause silences every source; `volume` is the master volume.
class AudioListener : public Component {
    HUNT_COMPONENT(AudioListener)
public:
    ~AudioListener() override;
    static bool pause();
    static void setPause(bool paused);
    float volume = 1.f;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<AudioListener>& t);
};

}  // namespace hunt
