/*
 * Gives noise of a chosen colour, singly or in a run. Each sample draws one white value whatever
 * the colour, so a run equals as many calls of next().
 */
#include "engine/audio/NoiseGenerator.h"

namespace hunt {

float NoiseGenerator::next(Color color) {
    const float w = white();
    switch (color) {
    case Color::White:
        return w;
    case Color::Pink:
        return pinkStep(w);
    case Color::Brown:
        return brownStep(w);
    }
    // Reached only with a value outside the enum.
    return w;
}

void NoiseGenerator::fill(Color color, float* out, size_t count) {
    // next() with the colour's choice made once for the run.
    switch (color) {
    case Color::White:
        for (size_t i = 0; i < count; ++i) out[i] = white();
        return;
    case Color::Pink:
        for (size_t i = 0; i < count; ++i) out[i] = pinkStep(white());
        return;
    case Color::Brown:
        for (size_t i = 0; i < count; ++i) out[i] = brownStep(white());
        return;
    }
}

}  // namespace hunt
