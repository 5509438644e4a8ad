/*
 * Three-float value type with its arithmetic inline, so most of it can run in constant
 * expressions. Operations that need trigonometry or small-length handling are declared here and
 * defined in Vector3.cpp.
 */
#pragma once
#include <cmath>

namespace hunt {

// Left-handed, Y up, Z forward.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison without tolerance: results of different calculations may differ in the last
    // bit, and a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;
    // There is no range check: an index other than 0 or 1 gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // A length of 1e-5 or less gives the zero vector instead of dividing by it, so callers can't
    // assume the result has length 1.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // With these axes, right x up gives forward; swapping the arguments flips the sign.
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Clamped to t in [0, 1].
    static constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // Outside [0, 1] it extrapolates: t = 2 lands as far beyond b as b is from a.
    static constexpr Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Never overshoots a target within reach, but a negative maxDelta moves away from it.
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
    // Unsigned angle in degrees between two directions.
    static float angle(Vector3 from, Vector3 to);
    // onNormal need not be unit length, as its squared length is divided out. When it is nearly
    // zero the result is zero, so projectOnPlane then returns v unchanged.
    static Vector3 project(Vector3 v, Vector3 onNormal);
    static Vector3 projectOnPlane(Vector3 v, Vector3 planeNormal);
    // Turns the direction while the length changes linearly, with t clamped to [0, 1]; if either
    // vector is shorter than 1e-6 it falls back to lerp.
    static Vector3 slerp(Vector3 a, Vector3 b, float t);
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace hunt
