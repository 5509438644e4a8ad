#pragma once
#include "engine/math/Vector3.h"

namespace hunt {

// Unit quaternion. Euler angles are in degrees and applied about Z, then X, then Y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quaternion angleAxis(float deg, Vector3 axis);
    // Rotation whose forward (Z) is `forward` and whose up is as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);
    static Quaternion lerp(Quaternion a, Quaternion b, float t);    // normalised, clamped t
    static Quaternion slerp(Quaternion a, Quaternion b, float t);   // clamped t, shortest arc
    // Turns by at most maxDegrees along the shorter arc; maxDegrees <= 0 leaves `from` as it is.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    // Euler angles in degrees, each in [0, 360). Looking straight up or down (pitch within 0.08
    // degrees of +-90) the turn goes into yaw and roll reads 0.
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion& o) const { return dot(*this, o) > 0.999999f; }
};

}  // namespace hunt
