#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundCurve.h"

namespace hunt {

// A short description of a sound, made into a clip at load time by SoundSynth. Recipe files are
// JSON objects:
//
//   { "sampleRate": 44100, "seed": 7, "peak": 0.9, "gain": 1,
//     "repeat": { "count": 3, "interval": 0.4, "jitter": 0.05, "gainStep": 0.8,
//                 "pitchStep": 0.97, "pitchJitter": 0.5 },
//     "loop": { "length": 8, "crossfade": 1 },
//     "layers": [ {
//         "source": { "type": "tone", "wave": "saw", "freq": [[0, 180], [0.4, 120]],
//                     "duty": 0.5, "harmonics": [1, 0.5], "vibrato": { "rate": 5, "depth": 0.3 },
//                     "jitter": 0.4 }
//                 | { "type": "noise", "color": "white" | "pink" | "brown" }
//                 | { "type": "dust", "density": 40 },
//         "start": 0, "length": 0.5, "gain": 0.8,
//         "envelope": { "type": "adsr", "attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.2 }
//                   | { "type": "exp", "attack": 0.001, "decay": 0.3 }       (decay: time to -60 dB)
//                   | { "type": "flat" },
//         "tremolo": { "rate": 30, "depth": 0.5 },
//         "formants": [ { "freq": 700, "q": 6, "gain": 1 } ],
//         "filters": [ { "type": "lowpass" | "highpass" | "bandpass", "freq": 2000, "q": 0.7 } ],
//         "distortion": { "drive": 4, "mix": 1 } } ] }
//
// Every field but "layers", "source" and "length" is optional. A frequency is a number or a list
// of [seconds, Hz] points. Unknown fields are errors, so a misspelt field never goes unnoticed.
struct SoundRecipe {
    enum class SourceType { Tone, Noise, Dust };
    enum class Wave { Sine, Saw, Square, Triangle };
    enum class NoiseColor { White, Pink, Brown };
    enum class EnvelopeType { Flat, Adsr, Exp };
    enum class FilterType { LowPass, HighPass, BandPass };

    struct Source {
        SourceType type = SourceType::Tone;
        Wave wave = Wave::Sine;
        SoundCurve freq;
        float duty = 0.5f;             // square waves
        std::vector<float> harmonics;  // sine waves: amplitude of each partial, fundamental first
        float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
        float jitter = 0;                          // semitones of slow random pitch wander
        NoiseColor color = NoiseColor::White;
        float density = 0;  // dust: clicks per second
    };
    struct Envelope {
        EnvelopeType type = EnvelopeType::Flat;
        float attack = 0.002f, decay = 0.1f, sustain = 1.0f, release = 0.002f;
    };
    struct Filter {
        FilterType type = FilterType::LowPass;
        SoundCurve freq;
        float q = 0.7071f;
        float gain = 1.0f;  // formants only
    };
    struct Layer {
        Source source;
        float start = 0, length = 0, gain = 1;
        Envelope envelope;
        float tremoloRate = 0, tremoloDepth = 0;
        std::vector<Filter> formants;  // band-passes in parallel, summed
        std::vector<Filter> filters;   // in series
        float drive = 0, driveMix = 1;
    };
    struct Repeat {
        int count = 1;
        float interval = 0, jitter = 0, gainStep = 1, pitchStep = 1, pitchJitter = 0;
    };

    std::string name;
    int sampleRate = 44100;
    uint32_t seed = 1;
    float gain = 1;  // scales the finished clip when no peak is given
    float peak = 0;  // when > 0, the finished clip is scaled so its peak is this
    std::vector<Layer> layers;
    Repeat repeat;
    float loopLength = 0, loopCrossfade = 0;  // a loop: the tail is cross-faded into the head

    // Throws AudioError "<source>: <field>: <what is wrong>". Without a "name" field the recipe
    // is named after the stem of `source`.
    static SoundRecipe parse(std::string_view json, const std::string& source);
    // Reads and parses a file of at most kMaxFileBytes.
    static SoundRecipe load(const std::string& path);

    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr float kMaxSeconds = 30;
};

}  // namespace hunt
