/*
 * Checks that blending two colours stays between them and that the float and byte forms convert
 * into each other with rounding, clamping and no loss for whole byte values.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

using namespace hunt;

TEST(Color, LerpClampsT) {
    const Color a{0, 0.2f, 1, 1}, b{1, 0.6f, 0, 0};
    const struct { float t; Color expected; } cases[] = {
        {0.5f, {0.5f, 0.4f, 0.5f, 0.5f}}, {0, a}, {1, b}, {-2, a}, {3, b},
    };
    for (const auto& c : cases) {
        Color got = Color::lerp(a, b, c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.t;
    }
}

TEST(Color, To32RoundsAndClamps) {
    // Scaled by 255 and rounded to the nearest: 0.998 gives 254.49, so 254, and 0.002 gives 0.51,
    // so 1. Being 0.001 off 3/255 shifts the result by only 0.255, so both sides give 3.
    const struct { Color c; Color32 expected; } cases[] = {
        {{0, 0.5f, 1, 1}, {0, 128, 255, 255}},
        {{1.2f, -0.1f, 0.2f, 2}, {255, 0, 51, 255}},
        {{0.998f, 0.002f, 0.9999f, 0}, {254, 1, 255, 0}},
        {{3.f / 255 - 0.001f, 3.f / 255 + 0.001f, 0, 1}, {3, 3, 0, 255}},
    };
    for (const auto& c : cases) {
        Color32 got = c.c.to32();
        EXPECT_EQ(got, c.expected) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
                                   << int(got.a);
    }
}

TEST(Color, EveryByteSurvivesARoundTrip) {
    for (int i = 0; i < 256; ++i) {
        auto v = static_cast<uint8_t>(i);
        Color32 c{v, v, v, v};
        EXPECT_FLOAT_EQ(c.toColor().r, i / 255.f);
        EXPECT_EQ(c.toColor().to32(), c) << i;
    }
}
