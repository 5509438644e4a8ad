/*
 * Checks the scalar helpers of Mathf against values worked out by hand. Most tests hold a table of
 * inputs and expected results and run it through one loop, so a new case is usually one more row.
 * Functions with the same signature can share a table. Interpolated and wrapped results are
 * compared within a small tolerance; rounding, sign and the extra clamp checks are exact. The
 * tests share no state and can run in any order.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace hunt;

namespace {

// A std::function lets a row hold either a plain function such as Mathf::lerp or a lambda, and the
// loop calls both alike. The name is what tells rows apart in a failure message.
struct Case3 {
    std::string name;
    std::function<float(float, float, float)> fn;
    float a, b, c, expected;
};

struct Case2 {
    std::string name;
    std::function<float(float, float)> fn;
    float a, b, expected;
};

}  // namespace

TEST(Mathf, ClampAndLerpFamily) {
    // The columns a, b and c are passed in that order, so c is t for lerp but the value to locate
    // for inverseLerp. Reversed ends must work: (2.5 - 10) / (0 - 10) = 0.75. At a quarter,
    // smoothStep gives 0.25 * 0.25 * (3 - 0.5) = 0.15625 of the range, hence 1.5625. With both
    // ends at 5 the range is zero, and the answer has to be 0 instead of a division by it.
    const std::vector<Case3> cases = {
        {"clamp inside", [](float v, float lo, float hi) { return Mathf::clamp(v, lo, hi); }, 5, 0, 10, 5},
        {"clamp below", [](float v, float lo, float hi) { return Mathf::clamp(v, lo, hi); }, -1, 0, 10, 0},
        {"clamp above", [](float v, float lo, float hi) { return Mathf::clamp(v, lo, hi); }, 11, 0, 10, 10},
        {"lerp mid", Mathf::lerp, 0, 10, 0.5f, 5},
        {"lerp t<0", Mathf::lerp, 0, 10, -1, 0},
        {"lerp t>1", Mathf::lerp, 0, 10, 2, 10},
        {"lerp reversed", Mathf::lerp, 10, 0, 0.25f, 7.5f},
        {"lerpUnclamped t>1", Mathf::lerpUnclamped, 0, 10, 2, 20},
        {"lerpUnclamped t<0", Mathf::lerpUnclamped, 0, 10, -0.5f, -5},
        {"inverseLerp mid", Mathf::inverseLerp, 0, 10, 5, 0.5f},
        {"inverseLerp reversed", Mathf::inverseLerp, 10, 0, 2.5f, 0.75f},
        {"inverseLerp beyond", Mathf::inverseLerp, 0, 10, 20, 1},
        {"inverseLerp empty range", Mathf::inverseLerp, 5, 5, 5, 0},
        {"smoothStep mid", Mathf::smoothStep, 0, 10, 0.5f, 5},
        {"smoothStep quarter", Mathf::smoothStep, 0, 10, 0.25f, 1.5625f},
        {"smoothStep clamps", Mathf::smoothStep, 0, 10, 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.fn(c.a, c.b, c.c), c.expected, 1e-5f);
    }
    EXPECT_EQ(Mathf::clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::clamp(-7, 0, 5), 0);
    EXPECT_EQ(Mathf::clamp01(1.5f), 1.f);
    EXPECT_EQ(Mathf::clamp01(-0.5f), 0.f);
}

TEST(Mathf, DeltaAngleIsInHalfOpenRange) {
    // A half turn reads as +180 from either side, never -180. Whole turns drop out: 0 to -190 is
    // -190 + 360 = 170, and 720.5 to 0 is -0.5.
    const struct { float current, target, expected; } cases[] = {
        {0, 90, 90},    {90, 0, -90},   {350, 10, 20},   {10, 350, -20}, {0, 180, 180},
        {180, 0, 180},  {0, -180, 180}, {0, 540, 180},   {0, 720, 0},    {1080, 0, 0},
        {0, -190, 170}, {-45, 45, 90},  {720.5f, 0, -0.5f},
    };
    for (const auto& c : cases) {
        float d = Mathf::deltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << c.current << " -> " << c.target;
        // The tolerance above would accept a value just outside the range, so the bounds are
        // tested apart: open at -180, closed at 180.
        EXPECT_GT(d, -180.f);
        EXPECT_LE(d, 180.f);
    }
}

TEST(Mathf, AngleInterpolationTakesTheShortWay) {
    const struct { float a, b, t, expected; } lerps[] = {
        {350, 10, 0.5f, 0}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, 315}, {350, 10, 2, 10}, {350, 10, -1, 350},
    };
    for (const auto& c : lerps) {
        float v = Mathf::lerpAngle(c.a, c.b, c.t);
        // The answer may differ from the expected one by whole turns, so the gap is measured round
        // the circle. Halfway from 0 to 270 is -45 by the short way; against 315 the difference is
        // -360, which fmod reduces to 0.
        double gap = std::fabs(std::fmod(double(v) - c.expected, 360.0));
        EXPECT_LT(std::min(gap, 360.0 - gap), 1e-4)
            << "lerpAngle(" << c.a << ", " << c.b << ", " << c.t << ") = " << v;
    }
    // These are compared without wrapping, unlike lerpAngle. A step of 10 from 0 towards 270 must
    // give -10 rather than 350, and 350 towards 10 with steps to spare must return 10 rather than
    // 370.
    const std::vector<Case3> moves = {
        {"toward", Mathf::moveTowards, 0, 10, 3, 3},
        {"no overshoot", Mathf::moveTowards, 0, 10, 20, 10},
        {"downward", Mathf::moveTowards, 10, 0, 3, 7},
        {"short hop", Mathf::moveTowards, 0, -1, 5, -1},
        {"already there", Mathf::moveTowards, 5, 5, 1, 5},
        {"angle across zero", Mathf::moveTowardsAngle, 350, 10, 5, 355},
        {"angle arrives", Mathf::moveTowardsAngle, 350, 10, 30, 10},
        {"angle backward across zero", Mathf::moveTowardsAngle, 10, 350, 5, 5},
        {"angle the short way", Mathf::moveTowardsAngle, 0, 270, 10, -10},
    };
    for (const auto& c : moves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.fn(c.a, c.b, c.c), c.expected, 1e-4f);
    }
}

TEST(Mathf, RepeatAndPingPong) {
    // A negative input wraps upwards: -1 over length 3 gives 2, where fmod would give -1. pingPong
    // has a period of twice the length, so with length 2 an input of 3 is on the way down at 4 - 3
    // = 1, and 5.5 is on the way up again at 5.5 - 4 = 1.5.
    const std::vector<Case2> cases = {
        {"repeat", Mathf::repeat, 5, 3, 2},        {"repeat negative", Mathf::repeat, -1, 3, 2},
        {"repeat at length", Mathf::repeat, 3, 3, 0}, {"repeat fractional", Mathf::repeat, 7.5f, 2.5f, 0},
        {"pingPong 0", Mathf::pingPong, 0, 2, 0},  {"pingPong up", Mathf::pingPong, 1, 2, 1},
        {"pingPong top", Mathf::pingPong, 2, 2, 2}, {"pingPong down", Mathf::pingPong, 3, 2, 1},
        {"pingPong bottom", Mathf::pingPong, 4, 2, 0}, {"pingPong again", Mathf::pingPong, 5.5f, 2, 1.5f},
        {"pingPong negative", Mathf::pingPong, -1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.fn(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(Mathf, RoundsHalfToEven) {
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. The exact comparison still
    // treats -0 and 0 as equal, so -0.5 may round to either zero.
    const struct { float v, expected; } cases[] = {
        {0.5f, 0},    {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {-0.5f, 0},   {-1.5f, -2},
        {-2.5f, -2},  {0.49f, 0},  {0.51f, 1},  {2.6f, 3},   {-2.6f, -3},  {0, 0},
        // The largest float below one half: adding 0.5 and flooring would give 1.
        {0.49999997f, 0},
        // 2^22 + 0.5 is exact in a float; its even neighbour is 2^22.
        {4194304.5f, 4194304},
        {4194305.5f, 4194306},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::round(c.v), c.expected) << c.v;
        EXPECT_EQ(Mathf::roundToInt(c.v), static_cast<int>(c.expected)) << c.v;
    }
    // Floor goes towards negative infinity; a plain cast to int would cut -0.5 to 0.
    EXPECT_EQ(Mathf::floorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::floorToInt(2.9f), 2);
    EXPECT_EQ(Mathf::ceilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::ceilToInt(1.2f), 2);
}

TEST(Mathf, ApproximatelyIsRelativeAndSignCountsZeroAsPositive) {
    const struct { float a, b; bool expected; } cases[] = {
        {1, 1, true},
        {0, 0, true},
        {1, 1.0000001f, true},
        {1, 1.001f, false},
        {1e6f, 1e6f + 0.5f, true},   // an absolute tolerance would refuse this
        {1e-20f, 2e-20f, false},     // ... and accept this
        {1e-20f, 1.0000001e-20f, true},
        {-3, 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
        // Swapping the arguments must not change the answer, so the tolerance cannot depend on
        // only one of them.
        EXPECT_EQ(Mathf::approximately(c.b, c.a), c.expected) << c.b << " ~ " << c.a;
    }
    EXPECT_EQ(Mathf::sign(0.f), 1.f);
    EXPECT_EQ(Mathf::sign(-0.f), 1.f);
    EXPECT_EQ(Mathf::sign(3.f), 1.f);
    EXPECT_EQ(Mathf::sign(-2.f), -1.f);
}
