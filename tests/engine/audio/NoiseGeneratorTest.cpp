#include <gtest/gtest.h>

#include <random>

#include "engine/audio/NoiseGenerator.h"

using namespace hunt;

// The recipes' white noise draws what the standard library's float distribution over [-1, 1)
// draws from the same generator, so every recipe sounds as it always has.
TEST(NoiseGenerator, WhiteNoiseIsTheStandardFloatDistributionsDraws) {
    for (uint32_t seed : {1u, 73u, 4000000000u}) {
        NoiseGenerator noise(seed);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        int differ = 0;
        for (int i = 0; i < 1 << 20; ++i) differ += noise.white() != dist(rng);
        EXPECT_EQ(differ, 0) << "seed " << seed;
    }
}
