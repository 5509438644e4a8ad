/*
 * Works out the five coefficients that process() runs on, and leaves the sample history alone, so
 * a sweep carries on from the sound so far.
 */
#include "engine/audio/BiquadFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hunt {

void BiquadFilter::set(Type type, float freq, float q, float sampleRate) {
    // Keeps the corner below half the sample rate: at 48000 Hz, 30000 becomes 21600.
    freq = std::clamp(freq, 1.0f, sampleRate * 0.45f);
    const double w = 2 * std::numbers::pi * freq / sampleRate;
    const double cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.01f));
    double b0, b1, b2;
    switch (type) {
    case Type::LowPass:
        b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        break;
    case Type::HighPass:
        b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        break;
    case Type::BandPass:
    default:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
    }
    // Divided out here so that process() needs no division.
    const double a0 = 1 + alpha;
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(-2 * cw / a0);
    a2_ = float((1 - alpha) / a0);
}

}  // namespace hunt
