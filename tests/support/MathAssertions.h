/*
 * Lets gtest compare and print vectors and rotations. The stream operators sit in the types' own
 * namespace so that argument-dependent lookup finds them when a failure message is built. The
 * checks return an AssertionResult, so a failure shows the values involved.
 */
#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace hunt {

inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, Quaternion q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

}  // namespace hunt

namespace hunt::test {

inline ::testing::AssertionResult vecNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if ((actual - expected).magnitude() <= tol && actual.isFinite()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Same rotation: q and -q are the same, so compare |dot|.
inline ::testing::AssertionResult sameRotation(Quaternion a, Quaternion b, float tol = 1e-5f) {
    // Normalizing first keeps scale out of the comparison. |dot| is the cosine of half the angle
    // between the rotations, so the default 1e-5 accepts about 0.5 degrees, far looser than it
    // looks.
    float d = std::fabs(Quaternion::dot(a.normalized(), b.normalized()));
    if (d >= 1.f - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " differ (|dot| = " << d << ")";
}

inline float unitLength(Quaternion q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Difference of two angles in degrees, modulo 360.
inline float angleGap(float a, float b) { return std::fabs(Mathf::deltaAngle(a, b)); }

}  // namespace hunt::test
