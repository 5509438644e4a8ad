/*
 * Pins down the rotation conventions of Quaternion and the behaviour of its conversions, look
 * rotations and interpolation. Fixed tables cover known angles and degenerate input, while grids
 * and seeded random directions check properties that must hold everywhere, such as unit length or
 * a round trip through Euler angles. Rotations are compared with sameRotation rather than
 * component by component, because q and -q turn vectors alike. Changing a sign or the
 * multiplication order in Quaternion shows up first in the convention and composition tests, on
 * which the expected values of the later ones rest.
 */
#include "engine/math/Quaternion.h"

#include "support/MathAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace hunt;
using hunt::test::angleGap;
using hunt::test::sameRotation;
using hunt::test::unitLength;
using hunt::test::vecNear;

namespace {

// Three independent normal components favour no direction, unlike a point drawn from a cube.
// Vectors of almost no length are drawn again, since normalising them would magnify rounding error
// or divide by zero.
Vector3 randomUnit(std::mt19937& rng) {
    std::normal_distribution<float> n(0.f, 1.f);
    for (;;) {
        Vector3 v{n(rng), n(rng), n(rng)};
        if (v.magnitude() > 1e-3f) return v.normalized();
    }
}

}  // namespace

TEST(Quaternion, HandednessAndAxisConventions) {
    // The rows with two angles fix the order. For {90, 90, 0}, forward is pitched down to (0, -1,
    // 0) and the yaw then leaves it there; with yaw first it would end up pointing right. For {90,
    // 0, 90}, right is rolled to up and then pitched to forward.
    const struct { Vector3 euler, in, out; } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll: right turns up
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        {{0, 180, 0}, {1, 0, 0}, {-1, 0, 0}},
        // Z first, then X, then Y.
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::euler(c.euler);
        EXPECT_TRUE(vecNear(q * c.in, c.out)) << "euler " << c.euler << " * " << c.in;
        EXPECT_NEAR(unitLength(q), 1.f, 1e-6f);
    }
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(90, {0, 1, 0}), Quaternion::euler(0, 90, 0)));
    // The axis need not be of unit length: (0, 5, 0) turns by the same 30 degrees as (0, 1, 0).
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(30, {0, 5, 0}), Quaternion::euler(0, 30, 0)));
    // A zero axis gives no direction to turn about, so the result is no rotation at all, whatever
    // the angle.
    EXPECT_TRUE(sameRotation(Quaternion::angleAxis(45, Vector3::zero()), Quaternion::identity()));
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::euler(10, 70, -20), b = Quaternion::euler(-35, 5, 60);
    const Vector3 v{0.3f, -2, 1.5f};
    EXPECT_TRUE(vecNear((a * b) * v, a * (b * v)));
    // Shows that a and b do not commute. If they did, the check above would pass with either
    // order.
    EXPECT_FALSE(vecNear((a * b) * v, (b * a) * v));
    // Euler angles are the product yaw * pitch * roll.
    EXPECT_TRUE(sameRotation(Quaternion::euler(10, 70, -20),
                             Quaternion::euler(0, 70, 0) * Quaternion::euler(10, 0, 0) *
                                 Quaternion::euler(0, 0, -20)));
    EXPECT_TRUE(vecNear(Quaternion::inverse(a) * (a * v), v));
    EXPECT_TRUE(sameRotation(Quaternion::identity() * a, a));
}

TEST(Quaternion, NormalizedHandlesDegenerateInput) {
    // A zero quaternion has no length to divide by, so identity is the agreed answer.
    EXPECT_TRUE(sameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity()));
    // Divided by its length, about 2.828, this becomes (0, 0.7071, 0, 0.7071): the sine and cosine
    // of 45, half of a 90 degree yaw.
    Quaternion n = Quaternion(0, 2, 0, 2).normalized();
    EXPECT_NEAR(unitLength(n), 1.f, 1e-6f);
    EXPECT_TRUE(sameRotation(n, Quaternion::euler(0, 90, 0)));
}

TEST(Quaternion, EulerRoundTripsOverAGrid) {
    int checked = 0;
    // Pitch stops at 85 either way because at 90 yaw and roll are no longer unique and could not
    // be compared one by one. Yaw and roll run from negative values to almost a full turn, so the
    // results need comparing modulo 360: a pitch of -85 comes back as 275.
    for (float x = -85; x <= 85; x += 8.5f) {
        for (float y = -173; y < 360; y += 29) {
            for (float z = -171; z < 360; z += 31) {
                Vector3 e = Quaternion::euler(x, y, z).eulerAngles();
                for (int i = 0; i < 3; ++i) {
                    ASSERT_GE(e[i], 0.f);
                    ASSERT_LT(e[i], 360.f);
                }
                ASSERT_LT(angleGap(e.x, x), 2e-3f) << x << " " << y << " " << z << " -> " << e;
                ASSERT_LT(angleGap(e.y, y), 2e-3f) << x << " " << y << " " << z << " -> " << e;
                ASSERT_LT(angleGap(e.z, z), 2e-3f) << x << " " << y << " " << z << " -> " << e;
                ++checked;
            }
        }
    }
    // The grid has 21 * 19 * 18 = 7182 points. This fails if a changed bound or step leaves the
    // loops running too little or not at all.
    EXPECT_GT(checked, 5000);
    // Components come back wrapped into [0, 360).
    EXPECT_TRUE(vecNear(Quaternion::euler(-10, -90, 370).eulerAngles(), {350, 270, 10}, 1e-3f));
    EXPECT_TRUE(vecNear(Quaternion::identity().eulerAngles(), {0, 0, 0}));
}

TEST(Quaternion, EulerAnglesAtGimbalLockAreFiniteAndRebuildTheRotation) {
    // With the pitch straight up or down, yaw and roll turn about the same line, and many pairs
    // describe one rotation. So only the pitch is compared directly; yaw and roll are judged by
    // whether the rotation rebuilt from them matches q.
    for (float pitch : {90.f, -90.f, 89.99f, -89.99f}) {
        for (float y = 0; y < 360; y += 45) {
            for (float z = -90; z <= 90; z += 30) {
                Quaternion q = Quaternion::euler(pitch, y, z);
                Vector3 e = q.eulerAngles();
                ASSERT_TRUE(e.isFinite()) << pitch << " " << y << " " << z;
                EXPECT_LT(angleGap(e.x, pitch), 0.1f) << e;
                EXPECT_LT(Quaternion::angle(Quaternion::euler(e), q), 0.1f)
                    << pitch << " " << y << " " << z << " -> " << e;
            }
        }
    }
    // A slightly unnormalised quaternion straight down still reads cleanly.
    Quaternion q = Quaternion::euler(90, 30, 0);
    // A scale of 1.001 raises products of two components by about 1.002. A sine of 1 built from
    // them would then lie outside the domain of asin and give NaN unless it is clamped or the
    // quaternion normalised first. The turn is expected to come back wholly as yaw, with roll 0.
    Vector3 e = Quaternion(q.x * 1.001f, q.y * 1.001f, q.z * 1.001f, q.w * 1.001f).eulerAngles();
    EXPECT_TRUE(vecNear(e, {90, 30, 0}, 0.05f)) << e;
}

TEST(Quaternion, LookRotationOverRandomDirections) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 rng(1234);
    for (int i = 0; i < 500; ++i) {
        // Lengths run from 0.1 to 6.1 for dir and 0.5 to 2.5 for up, since neither argument has to
        // be normalised.
        Vector3 dir = randomUnit(rng) * (0.1f + i % 7);
        Vector3 up = randomUnit(rng) * (0.5f + i % 3);
        Quaternion q = Quaternion::lookRotation(dir, up);
        ASSERT_NEAR(unitLength(q), 1.f, 1e-5f);
        ASSERT_TRUE(vecNear(q * Vector3::forward(), dir.normalized(), 1e-5f)) << dir << " up " << up;
        // The rotated up lies in the plane of forward and up, on the side of up.
        Vector3 localUp = q * Vector3::up();
        Vector3 normal = Vector3::cross(dir, up).normalized();
        // A zero dot product with the normal puts localUp in the plane of dir and up, but an
        // upside-down result would satisfy that too. The sign check after it rules that out.
        ASSERT_NEAR(Vector3::dot(localUp, normal), 0.f, 1e-5f) << dir << " up " << up;
        ASSERT_GT(Vector3::dot(localUp, up), 0.f) << dir << " up " << up;
    }
}

TEST(Quaternion, LookRotationSpecialCases) {
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::forward()), Quaternion::identity()));
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::right()), Quaternion::euler(0, 90, 0)));
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation(Vector3::zero()), Quaternion::identity()));
    // This direction lies 45 degrees below the horizon, and looking down is a positive pitch.
    EXPECT_TRUE(sameRotation(Quaternion::lookRotation({0, -1, 1}), Quaternion::euler(45, 0, 0)));
    // Forward along up, against up, or no up at all: still a rotation that faces forward.
    const struct { Vector3 forward, up; } degenerate[] = {
        {{0, 1, 0}, {0, 1, 0}}, {{0, -3, 0}, {0, 1, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{0, 0, 1}, {0, 0, 0}},
    };
    // Here no roll is better than another, so the rows demand only unit length and the right
    // forward direction. The choice of roll is left open.
    for (const auto& c : degenerate) {
        Quaternion q = Quaternion::lookRotation(c.forward, c.up);
        EXPECT_NEAR(unitLength(q), 1.f, 1e-5f) << c.forward;
        EXPECT_TRUE(vecNear(q * Vector3::forward(), c.forward.normalized())) << c.forward;
    }
}

TEST(Quaternion, FromToRotationMapsDirections) {
    std::mt19937 rng(99);
    for (int i = 0; i < 200; ++i) {
        Vector3 from = randomUnit(rng), to = randomUnit(rng);
        if (i % 10 == 0) to = -from;  // opposite: half a turn
        if (i % 10 == 1) to = from;
        // The lengths 3 and 0.5 must have no effect, as only the directions count.
        Quaternion q = Quaternion::fromToRotation(from * 3, to * 0.5f);
        ASSERT_TRUE(vecNear(q * from, to, 1e-5f)) << from << " -> " << to;
        // Taking from onto to would still allow an extra twist about to. Requiring the turn to be
        // as small as the angle between the two leaves only the shortest rotation.
        ASSERT_NEAR(Quaternion::angle(Quaternion::identity(), q), Vector3::angle(from, to), 1e-3f);
    }
    // Exactly opposite directions leave no cross product to turn about.
    for (Vector3 v : {Vector3::forward(), Vector3::up(), Vector3::left(), Vector3(2, -3, 6)}) {
        // Any axis perpendicular to v will do for the half turn, so the axis itself is not
        // checked.
        Quaternion q = Quaternion::fromToRotation(v, -v);
        EXPECT_NEAR(unitLength(q), 1.f, 1e-5f) << v;
        EXPECT_TRUE(vecNear(q * v, -v, 1e-5f)) << v;
    }
    EXPECT_TRUE(sameRotation(Quaternion::fromToRotation(Vector3::zero(), {1, 0, 0}), Quaternion::identity()));
}

TEST(Quaternion, AngleBetweenRotations) {
    const Quaternion id = Quaternion::identity();
    const Quaternion q = Quaternion::euler(20, 40, 60);
    // The same rotation as q with the opposite sign. The angle between them must be 0, not 360.
    const Quaternion negQ{-q.x, -q.y, -q.z, -q.w};
    // A yaw of 270 counts as 90 the other way. The 0.01 degree row needs more care than an acos of
    // the float dot product: the cosine of half that angle differs from 1 by about 4e-9, which a
    // float rounds away, giving 0.
    const struct { Quaternion a, b; float expected; } cases[] = {
        {id, Quaternion::euler(0, 90, 0), 90},
        {id, Quaternion::euler(0, 270, 0), 90},
        {id, Quaternion::angleAxis(180, {1, 0, 0}), 180},
        {id, Quaternion::angleAxis(0.01f, {0, 0, 1}), 0.01f},
        {q, negQ, 0},
        {q, q * Quaternion::angleAxis(33, {1, 2, 3}), 33},
        {Quaternion::euler(0, 10, 0), Quaternion::euler(0, 350, 0), 20},
    };
    for (const auto& c : cases) {
        float a = Quaternion::angle(c.a, c.b);
        EXPECT_NEAR(a, c.expected, 1e-3f) << c.a << " " << c.b;
        EXPECT_NEAR(Quaternion::angle(c.b, c.a), a, 1e-4f);
    }
}

TEST(Quaternion, SlerpAndLerpMidpointsTakeTheShortArc) {
    const Quaternion id = Quaternion::identity();
    const Quaternion yaw90 = Quaternion::euler(0, 90, 0);
    const Quaternion flipped{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    // A negated end is the same rotation, but its dot product with the start is negative, so
    // without a sign change the path would go the long way round. In the oblique row both ends
    // share the roll of 10, which is applied first, so they differ by a pure pitch of 80 and a
    // quarter of the way is 20.
    const struct { const char* name; Quaternion a, b; float t; Quaternion expected; } cases[] = {
        {"midpoint", id, yaw90, 0.5f, Quaternion::euler(0, 45, 0)},
        {"third", id, yaw90, 1.f / 3, Quaternion::euler(0, 30, 0)},
        {"short way round", id, Quaternion::euler(0, 270, 0), 0.5f, Quaternion::euler(0, -45, 0)},
        {"negated end", id, flipped, 0.5f, Quaternion::euler(0, 45, 0)},
        {"t below 0", id, yaw90, -1, id},
        {"t above 1", id, yaw90, 2, yaw90},
        {"equal ends", yaw90, yaw90, 0.3f, yaw90},
        {"oblique", Quaternion::euler(0, 0, 10), Quaternion::euler(80, 0, 10), 0.25f,
         Quaternion::euler(20, 0, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion s = Quaternion::slerp(c.a, c.b, c.t);
        EXPECT_TRUE(sameRotation(s, c.expected));
        EXPECT_NEAR(unitLength(s), 1.f, 1e-5f);
        // Lerp agrees with slerp at the ends and the midpoint, and is normalised everywhere.
        Quaternion l = Quaternion::lerp(c.a, c.b, c.t);
        EXPECT_NEAR(unitLength(l), 1.f, 1e-5f);
        // Between these points a normalised lerp follows the same arc at a varying speed, so the
        // other values of t are held to unit length only.
        if (c.t <= 0 || c.t >= 1 || c.t == 0.5f) {
            EXPECT_TRUE(sameRotation(l, c.expected));
        }
    }
    // The slerp path turns at a constant rate.
    const Quaternion a = Quaternion::euler(10, 20, 30), b = Quaternion::euler(-40, 120, 5);
    const float total = Quaternion::angle(a, b);
    // 0.125 is exact in binary, so the loop ends on t = 1 itself and covers both ends of the path.
    for (float t = 0; t <= 1; t += 0.125f) {
        EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, b, t)), total * t, 1e-3f);
    }
}

TEST(Quaternion, RotateTowardsMovesAtMostMaxDegrees) {
    const Quaternion from = Quaternion::euler(0, 0, 0), to = Quaternion::euler(0, 90, 0);
    Quaternion step = Quaternion::rotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::angle(from, step), 30, 1e-3f);
    EXPECT_NEAR(Quaternion::angle(step, to), 60, 1e-3f);
    // A limit larger than the remaining 90 degrees must stop at the target, not pass it.
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(from, to, 200), to));
    EXPECT_TRUE(sameRotation(Quaternion::rotateTowards(from, to, 0), from));
    // Repeated steps arrive exactly and do not oscillate.
    Quaternion q = Quaternion::euler(30, 200, -10);
    const Quaternion target = Quaternion::euler(-20, 10, 40);
    // No two rotations are more than 180 degrees apart and 40 steps of 7 allow 280, so the target
    // is reached with steps to spare. Those extra steps would reveal any overshoot and return.
    for (int i = 0; i < 40; ++i) {
        Quaternion next = Quaternion::rotateTowards(q, target, 7);
        // The extra 0.001 allows for rounding in the measured angle.
        ASSERT_LE(Quaternion::angle(q, next), 7.001f);
        q = next;
    }
    EXPECT_TRUE(sameRotation(q, target));
}
