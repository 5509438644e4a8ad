#pragma once
#include "engine/core/GameObject.h"

namespace hunt {

// The ears of the scene, on the camera's object. The global pause silences every source.
class AudioListener : public Component {
    HUNT_COMPONENT(AudioListener)
public:
    static bool pause();
    static void setPause(bool paused);
    float volume = 1.f;
    static void describe(TypeBuilder<AudioListener>& t);
};

}  // namespace hunt
