#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// A run filled at once is the run of next() calls, for each colour and across colours.
TEST(NoiseGenerator, AFilledRunIsTheSamplesOneAfterAnother) {
    NoiseGenerator filled(7), stepped(7);
    for (auto color : {NoiseGenerator::Color::Brown, NoiseGenerator::Color::Pink, NoiseGenerator::Color::White,
                       NoiseGenerator::Color::Pink}) {
        std::vector<float> run(5000);
        filled.fill(color, run.data(), run.size());
        int differ = 0;
        for (float v : run) differ += v != stepped.next(color);
        EXPECT_EQ(differ, 0);
    }
}
