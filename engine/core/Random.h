#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Quaternion.h"

namespace hunt {

// The engine's one seeded generator.
class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 12345) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    // [min, max) for integers; min when max <= min.
    int range(int min, int max);
    // [min, max] for floats.
    float range(float min, float max);
    float value();  // [0, 1]
    Quaternion rotationUniform();
    Vector3 insideUnitSphere();

private:
    std::mt19937 gen_;
};

// Static access for game code, on the running engine's generator.
namespace Random {
int Range(int min, int max);
float Range(float min, float max);
float value();
Quaternion rotationUniform();
Vector3 insideUnitSphere();
void InitState(uint32_t seed);
}  // namespace Random

}  // namespace hunt
