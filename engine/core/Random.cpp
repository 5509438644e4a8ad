/*
 * Draws numbers, rotations and points from a Mersenne Twister, and forwards the free functions in
 * Random to the current engine's generator. Draws advance one shared state, so adding or
 * reordering a call changes what later calls get from the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

namespace hunt {

int RandomGenerator::range(int min, int max) {
    // An empty range returns min without a draw. Otherwise max itself is excluded: range(0, 3)
    // gives 0, 1 or 2.
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

float RandomGenerator::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Uniform over the closed interval: draw on [0, 2^24] and scale.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // A draw of 0 gives exactly 0 and a draw of 2^24 exactly 1, and float holds each integer
    // between them without rounding.
    float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float RandomGenerator::value() { return range(0.f, 1.f); }

Quaternion RandomGenerator::rotationUniform() {
    // Shoemake's method: uniform over the unit 3-sphere.
    std::uniform_real_distribution<float> d(0.f, 1.f);
    float u1 = d(gen_), u2 = d(gen_), u3 = d(gen_);
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    float t2 = 2 * Mathf::PI * u2, t3 = 2 * Mathf::PI * u3;
    return Quaternion(a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3));
}

Vector3 RandomGenerator::insideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    for (;;) {
        Vector3 v(d(gen_), d(gen_), d(gen_));
        // Points in the cube's corners are drawn again, which keeps the result uniform in the
        // ball. About 52% pass, so the number of draws per call varies.
        if (v.sqrMagnitude() <= 1.f) return v;
    }
}

namespace Random {
int Range(int min, int max) { return Engine::current().random().range(min, max); }
float Range(float min, float max) { return Engine::current().random().range(min, max); }
float value() { return Engine::current().random().value(); }
Quaternion rotationUniform() { return Engine::current().random().rotationUniform(); }
Vector3 insideUnitSphere() { return Engine::current().random().insideUnitSphere(); }
void InitState(uint32_t seed) { Engine::current().random().seed(seed); }
}  // namespace Random

}  // namespace hunt
