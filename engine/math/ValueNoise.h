#pragma once
#include <cstdint>

namespace hunt {

// Seeded lattice value noise with quintic smoothing, and its fractal (octave) sum.
// Same seed and coordinates give the same value on every machine.
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}

    // Value at a lattice point, in [0, 1).
    float lattice(int x, int y) const;
    // Smoothly interpolated noise in [0, 1].
    float sample(float x, float y) const;
    // Sum of `octaves` layers, each `lacunarity` times finer and `persistence` times weaker,
    // normalised back to [0, 1].
    float fractal(float x, float y, int octaves, float persistence = 0.5f,
                  float lacunarity = 2.0f) const;

private:
    uint32_t seed_;
};

}  // namespace hunt
