#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>

namespace hunt {

// Seeded noise for sound recipes: white, pink (-3 dB per octave) and brown (-6 dB per octave),
// each scaled to roughly the same loudness. The same seed gives the same sound on every machine.
class NoiseGenerator {
public:
    enum class Color { White, Pink, Brown };

    explicit NoiseGenerator(uint32_t seed) : rng_(seed) {}
    // Uniform in [-1, 1): the generator's 32 bits scaled by 2^-32 onto [0, 1) and stretched, the
    // very steps of the standard library's float distribution here, spelt out so that neither its
    // cost nor another library's choice of steps comes into a sound.
    float white() {
        float u = float(rng_()) / 4294967296.0f;
        if (u >= 1.0f) u = std::nextafter(1.0f, 0.0f);
        return u * 2.0f + -1.0f;
    }
    float uniform01() { return 0.5f * (white() + 1.0f); }
    float next(Color color);
    // `count` samples of next(color), one after another.
    void fill(Color color, float* out, size_t count);

private:
    std::mt19937 rng_;
    float p_[7] = {};
    float brown_ = 0;
};

}  // namespace hunt
