/*
 * Checks the geometric helpers of Vector3: angles, limited steps, projections and spherical
 * interpolation. Each test combines ordinary values with input that has no direction, such as a
 * zero vector or zero normal, where the helpers must return a defined result. Approximate results
 * go through vecNear; those that must arrive at or return a given vector are compared with ==.
 */
#include "engine/math/Vector3.h"

#include "support/MathAssertions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hunt;
using hunt::test::vecNear;

TEST(Vector3, AngleInDegrees) {
    // Lengths play no part, and a zero vector on either side gives 0. In the last row the tangent
    // is 1e-4, which is 1e-4 radians or 0.00573 degrees.
    const struct { Vector3 from, to; float expected; } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {1, 0, 0}, 0},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {1, 1, 0}, 45},
        {{2, 0, 0}, {0, 0, 5}, 90},
        {{0, 0, 0}, {1, 0, 0}, 0},
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{3, 3, 3}, {-1, -1, -1}, 180},
        // Nearly parallel: an acos of a float dot product would read this as 0.
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.00572958f},
    };
    for (const auto& c : cases) {
        float a = Vector3::angle(c.from, c.to);
        // The tolerance grows with the angle, to about 1.9e-4 at 180, yet stays near 1e-5 for the
        // tiny angle, so a result of 0 there fails.
        EXPECT_NEAR(a, c.expected, 1e-5f + 1e-6f * c.expected)
            << c.from << " to " << c.to;
    }
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    // The distance from the origin to (3, 4, 0) is 5, so a step of 2 covers 2/5 of it: (1.2, 1.6,
    // 0). When both points coincide there is no direction to step in, and the point must stay put.
    const struct { Vector3 current, target; float maxDelta; Vector3 expected; } cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 2, {1.2f, 1.6f, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
        {{1, 2, 3}, {1, 2, -7}, 4, {1, 2, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(vecNear(Vector3::moveTowards(c.current, c.target, c.maxDelta), c.expected));
    }
    // Stepping repeatedly lands exactly on the target and stays there.
    Vector3 p{0, 0, 0};
    const Vector3 target{1, 2, 2};
    // The target is 3 away. Four steps cover 2.8, the fifth arrives, and the other five must not
    // move it.
    for (int i = 0; i < 10; ++i) p = Vector3::moveTowards(p, target, 0.7f);
    EXPECT_EQ(p, target);
}

TEST(Vector3, Projection) {
    EXPECT_TRUE(vecNear(Vector3::project({1, 2, 3}, {0, 2, 0}), {0, 2, 0}));
    EXPECT_TRUE(vecNear(Vector3::project({1, 1, 0}, {1, -1, 0}), {0, 0, 0}));
    // The normal is not of unit length: the dot product 2 is divided by its squared length 2,
    // giving one whole normal.
    EXPECT_TRUE(vecNear(Vector3::project({2, 0, 0}, {1, 1, 0}), {1, 1, 0}));
    EXPECT_TRUE(vecNear(Vector3::projectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    // A zero normal projects onto nothing and leaves the plane projection untouched.
    EXPECT_EQ(Vector3::project({1, 2, 3}, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::projectOnPlane({1, 2, 3}, Vector3::zero()), Vector3(1, 2, 3));
}

TEST(Vector3, SlerpInterpolatesDirectionAndMagnitude) {
    const float h = std::sqrt(0.5f);
    // Length and direction are interpolated separately: between lengths 2 and 4 the middle is 3
    // long and points halfway, hence 3 * h. A third of the quarter turn is 30 degrees, or 0.5236
    // radians.
    const struct { Vector3 a, b; float t; Vector3 expected; } cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},
        {{2, 0, 0}, {0, 0, 4}, 0.5f, {3 * h, 0, 3 * h}},
        {{1, 0, 0}, {0, 1, 0}, 1.f / 3, {std::cos(0.5236f), std::sin(0.5236f), 0}},
        {{1, 0, 0}, {0, 0, 1}, 0, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, 1, {0, 0, 1}},
        {{1, 0, 0}, {0, 0, 1}, -1, {1, 0, 0}},   // t clamped
        {{1, 0, 0}, {0, 0, 1}, 2, {0, 0, 1}},
        {{1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},  // same direction: magnitude only
        {{0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}}, // from zero: straight line
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(vecNear(Vector3::slerp(c.a, c.b, c.t), c.expected, 1e-4f))
            << c.a << " to " << c.b << " at " << c.t;
    }
    // Opposite directions still sweep round: the midpoint is perpendicular with the mean length.
    Vector3 mid = Vector3::slerp({2, 0, 0}, {-4, 0, 0}, 0.5f);
    EXPECT_TRUE(mid.isFinite());
    EXPECT_NEAR(mid.magnitude(), 3.f, 1e-4f);
    // Opposite vectors define no single plane to sweep through, so any perpendicular direction is
    // accepted.
    EXPECT_NEAR(Vector3::dot(mid, {1, 0, 0}), 0.f, 1e-4f);
}
