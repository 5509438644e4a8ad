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
    // One sample of each filter from one white sample, in header so that fill() keeps them inline.
    float pinkStep(float w) {
        // Sum of first-order filters approximating a 1/f slope across the audible band.
        p_[0] = 0.99886f * p_[0] + w * 0.0555179f;
        p_[1] = 0.99332f * p_[1] + w * 0.0750759f;
        p_[2] = 0.96900f * p_[2] + w * 0.1538520f;
        p_[3] = 0.86650f * p_[3] + w * 0.3104856f;
        p_[4] = 0.55000f * p_[4] + w * 0.5329522f;
        p_[5] = -0.7616f * p_[5] - w * 0.0168980f;
        const float pink = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362f;
        p_[6] = w * 0.115926f;
        return pink * 0.2f;
    }
    float brownStep(float w) {
        brown_ = (brown_ + 0.02f * w) / 1.02f;
        return brown_ * 3.5f;
    }

    std::mt19937 rng_;
    float p_[7] = {};
    float brown_ = 0;
};

}  // namespace hunt
