#pragma once
#include <cstdint>
#include <random>

namespace hunt {

// Seeded noise for sound recipes: white, pink (-3 dB per octave) and brown (-6 dB per octave),
// each scaled to roughly the same loudness. The same seed gives the same sound on every machine.
class NoiseGenerator {
public:
    enum class Color { White, Pink, Brown };

    explicit NoiseGenerator(uint32_t seed) : rng_(seed) {}
    float white() { return dist_(rng_); }
    float uniform01() { return 0.5f * (dist_(rng_) + 1.0f); }
    float next(Color color);

private:
    std::mt19937 rng_;
    std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
    float p_[7] = {};
    float brown_ = 0;
};

}  // namespace hunt
