#pragma once

namespace hunt {

// Second-order filter (the usual audio-cookbook low-pass, high-pass and band-pass with 0 dB peak).
// Coefficients may be changed while running, for cut-off sweeps.
class BiquadFilter {
public:
    enum class Type { LowPass, HighPass, BandPass };

    void set(Type type, float freq, float q, float sampleRate);
    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace hunt
