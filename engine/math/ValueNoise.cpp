/*
 * Makes repeatable pseudo-random noise: an integer hash gives each lattice point a value, sample
 * blends the four values around a position, and fractal adds scaled samples and divides by their
 * total weight.
 */
#include "engine/math/ValueNoise.h"

#include <cmath>

namespace hunt {
namespace {

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so no crease shows where cells
// meet.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float ValueNoise::lattice(int x, int y) const {
    // Keeping 24 bits lets a float hold the number exactly, so the quotient stays below 1.
    return (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed_) >> 8) / 16777216.0f;
}

float ValueNoise::sample(float x, float y) const {
    // Floor rather than truncation keeps negative cells whole: -0.25 lies in cell -1 at fraction
    // 0.75.
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = fade(x - fx), ty = fade(y - fy);
    float a = lattice(ix, iy), b = lattice(ix + 1, iy);
    float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float ValueNoise::fractal(float x, float y, int octaves, float persistence,
                          float lacunarity) const {
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        // Offset each octave so lattice points of different octaves do not line up.
        sum += amplitude * sample(x * frequency + o * 17.31f, y * frequency - o * 9.77f);
        total += amplitude;
        amplitude *= persistence;
        frequency *= lacunarity;
    }
    // Without octaves the total stays 0, and the result is 0 instead of a division by zero.
    return total > 0 ? sum / total : 0;
}

}  // namespace hunt
