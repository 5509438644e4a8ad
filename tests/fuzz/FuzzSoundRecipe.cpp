// Sound recipes: parsed, and short ones made into clips.
#include "FuzzSupport.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

using namespace hunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        SoundRecipe recipe = SoundRecipe::parse(fuzz::text(data, size), "fuzz.json");
        float end = 0;
        for (const auto& l : recipe.layers) end = std::max(end, l.start + l.length);
        // Repeats add the gaps between starts: 3 plays at an interval of 0.5 add 1 second. Seconds
        // times sample rate gives the samples to render, and 20000 or more are skipped.
        end += recipe.repeat.interval * float(recipe.repeat.count - 1);
        if (end * float(recipe.sampleRate) < 20000) SoundSynth::render(recipe);
    } catch (const AudioError&) {
    }
    return 0;
}
