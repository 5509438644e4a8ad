#include "engine/math/Quaternion.h"

#include "engine/math/Mathf.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>

namespace hunt {

// Rotations follow the usual quaternion algebra; with X right, Y up and Z forward this makes a
// positive angle about Y turn forward toward right, about X turn forward down, and about Z turn
// right toward up. All work is done in double and rounded once at the end.

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;

glm::dquat toGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }
Quaternion fromGlm(glm::dquat q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}
glm::dvec3 toGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromGlm(glm::dvec3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

glm::dquat normalizedOrIdentity(glm::dquat q) {
    double len = glm::length(q);
    if (!(len > 1e-12) || !std::isfinite(len)) return glm::dquat(1, 0, 0, 0);
    return q / len;
}

glm::dquat axisAngle(double rad, glm::dvec3 unitAxis) { return glm::angleAxis(rad, unitAxis); }

// Spherical interpolation along the shorter arc, t not clamped.
glm::dquat slerpShort(glm::dquat a, glm::dquat b, double t) {
    a = normalizedOrIdentity(a);
    b = normalizedOrIdentity(b);
    double c = glm::dot(a, b);
    if (c < 0) {
        b = -b;
        c = -c;
    }
    if (c > 1.0 - 1e-9) return normalizedOrIdentity(a + (b - a) * t);
    double theta = std::acos(std::min(c, 1.0));
    double s = std::sin(theta);
    return normalizedOrIdentity(a * (std::sin((1 - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

double wrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    return r;
}

float wrapDegreesFloat(double deg) {
    float r = static_cast<float>(wrapDegrees(deg));
    return r >= 360.f ? 0.f : r;
}

}  // namespace

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    glm::dquat qx = axisAngle(xDeg * kDeg2Rad, {1, 0, 0});
    glm::dquat qy = axisAngle(yDeg * kDeg2Rad, {0, 1, 0});
    glm::dquat qz = axisAngle(zDeg * kDeg2Rad, {0, 0, 1});
    return fromGlm(qy * qx * qz);
}

Quaternion Quaternion::angleAxis(float deg, Vector3 axis) {
    glm::dvec3 a = toGlm(axis);
    double len = glm::length(a);
    if (!(len > 1e-12)) return identity();
    return fromGlm(axisAngle(deg * kDeg2Rad, a / len));
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    glm::dvec3 f = toGlm(from), t = toGlm(to);
    double lf = glm::length(f), lt = glm::length(t);
    if (!(lf > 1e-12) || !(lt > 1e-12)) return identity();
    f /= lf;
    t /= lt;
    double c = glm::dot(f, t);
    if (c < -1.0 + 1e-12) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        glm::dvec3 other = std::fabs(f.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
        return fromGlm(axisAngle(kPi, glm::normalize(glm::cross(f, other))));
    }
    // Half-way construction: q = (1 + f.t, f x t), normalised.
    glm::dvec3 axis = glm::cross(f, t);
    return fromGlm(normalizedOrIdentity(glm::dquat(1.0 + c, axis.x, axis.y, axis.z)));
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    glm::dvec3 f = toGlm(forward);
    double lf = glm::length(f);
    if (!(lf > 1e-12)) return identity();
    f /= lf;
    glm::dvec3 right = glm::cross(toGlm(up), f);
    double lr = glm::length(right);
    if (!(lr > 1e-9)) {
        // Up is parallel to forward (or zero): any roll will do, take the smallest turn.
        return fromToRotation(Vector3::forward(), fromGlm(f));
    }
    right /= lr;
    glm::dvec3 u = glm::cross(f, right);
    glm::dmat3 m(right, u, f);  // columns: where X, Y and Z go
    return fromGlm(normalizedOrIdentity(glm::quat_cast(m)));
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    glm::dquat rel = glm::inverse(normalizedOrIdentity(toGlm(a))) * normalizedOrIdentity(toGlm(b));
    double s = glm::length(glm::dvec3(rel.x, rel.y, rel.z));
    double deg = 2.0 * std::atan2(s, std::fabs(rel.w)) * kRad2Deg;
    return static_cast<float>(std::clamp(deg, 0.0, 180.0));
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    double tt = Mathf::clamp01(t);
    glm::dquat ga = toGlm(a), gb = toGlm(b);
    if (glm::dot(ga, gb) < 0) gb = -gb;
    return fromGlm(normalizedOrIdentity(ga + (gb - ga) * tt));
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    return fromGlm(slerpShort(toGlm(a), toGlm(b), Mathf::clamp01(t)));
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float total = angle(from, to);
    if (total <= 0.f || maxDegrees >= total) return to;
    if (maxDegrees <= 0.f) return from;
    return fromGlm(slerpShort(toGlm(from), toGlm(to), static_cast<double>(maxDegrees) / total));
}

Vector3 Quaternion::eulerAngles() const {
    glm::dmat3 m = glm::mat3_cast(normalizedOrIdentity(toGlm(*this)));
    // glm is column-major: r(row, col) = m[col][row]. For R = Ry * Rx * Rz:
    //   r(1,2) = -sin(x); r(0,2) = sin(y)cos(x); r(2,2) = cos(y)cos(x);
    //   r(1,0) = cos(x)sin(z); r(1,1) = cos(x)cos(z).
    auto r = [&m](int row, int col) { return m[col][row]; };
    double sx = std::clamp(-r(1, 2), -1.0, 1.0);
    double x = std::asin(sx);
    double y, z;
    // A float quaternion cannot tell a pitch within about 0.03 degrees of +-90 from +-90 itself, so
    // inside 0.08 degrees the straight-up/down reading (roll 0) is used.
    if (std::fabs(sx) < 1.0 - 1e-6) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis. Put it all in yaw.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-r(2, 0), r(0, 0));
        z = 0;
    }
    return {wrapDegreesFloat(x * kRad2Deg), wrapDegreesFloat(y * kRad2Deg),
            wrapDegreesFloat(z * kRad2Deg)};
}

Quaternion Quaternion::normalized() const {
    // Already a unit quaternion to float precision (every transform's rotation, every frame):
    // nothing to do.
    const float n = x * x + y * y + z * z + w * w;
    if (std::fabs(n - 1.f) < 1e-6f) return *this;
    return fromGlm(normalizedOrIdentity(toGlm(*this)));
}

Quaternion Quaternion::operator*(Quaternion o) const { return fromGlm(toGlm(*this) * toGlm(o)); }

Vector3 Quaternion::operator*(Vector3 v) const { return fromGlm(toGlm(*this) * toGlm(v)); }

}  // namespace hunt
