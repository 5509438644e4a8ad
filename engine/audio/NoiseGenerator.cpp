#include "engine/audio/NoiseGenerator.h"

namespace hunt {

float NoiseGenerator::next(Color color) {
    const float w = white();
    switch (color) {
    case Color::White:
        return w;
    case Color::Pink: {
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
    case Color::Brown:
        brown_ = (brown_ + 0.02f * w) / 1.02f;
        return brown_ * 3.5f;
    }
    return w;
}

void NoiseGenerator::fill(Color color, float* out, size_t count) {
    // next() with the colour's choice made once for the run.
    switch (color) {
    case Color::White:
        for (size_t i = 0; i < count; ++i) out[i] = white();
        return;
    case Color::Pink:
        for (size_t i = 0; i < count; ++i) {
            const float w = white();
            p_[0] = 0.99886f * p_[0] + w * 0.0555179f;
            p_[1] = 0.99332f * p_[1] + w * 0.0750759f;
            p_[2] = 0.96900f * p_[2] + w * 0.1538520f;
            p_[3] = 0.86650f * p_[3] + w * 0.3104856f;
            p_[4] = 0.55000f * p_[4] + w * 0.5329522f;
            p_[5] = -0.7616f * p_[5] - w * 0.0168980f;
            const float pink = p_[0] + p_[1] + p_[2] + p_[3] + p_[4] + p_[5] + p_[6] + w * 0.5362f;
            p_[6] = w * 0.115926f;
            out[i] = pink * 0.2f;
        }
        return;
    case Color::Brown:
        for (size_t i = 0; i < count; ++i) {
            const float w = white();
            brown_ = (brown_ + 0.02f * w) / 1.02f;
            out[i] = brown_ * 3.5f;
        }
        return;
    }
}

}  // namespace hunt
