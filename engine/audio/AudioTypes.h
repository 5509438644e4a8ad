#pragma once

namespace hunt {

// Lets scene files name the sound components: AudioSource, AudioListener.
void registerAudioTypes();

}  // namespace hunt
