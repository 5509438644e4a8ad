#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace hunt {

// Makes the clip a recipe describes: mono, at the recipe's sample rate. The same recipe always
// gives the same samples.
class SoundSynth {
public:
    static AudioClip render(const SoundRecipe& recipe);
};

}  // namespace hunt
