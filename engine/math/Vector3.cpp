#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace hunt {

namespace {

glm::dvec3 toGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 fromGlm(glm::dvec3 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Any unit vector perpendicular to the unit vector n.
glm::dvec3 anyPerpendicular(glm::dvec3 n) {
    glm::dvec3 other = std::fabs(n.x) < 0.9 ? glm::dvec3(1, 0, 0) : glm::dvec3(0, 1, 0);
    return glm::normalize(glm::cross(n, other));
}

}  // namespace

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 diff = target - current;
    float dist = diff.magnitude();
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + diff * (maxDelta / dist);
}

float Vector3::angle(Vector3 from, Vector3 to) {
    // atan2 of |a x b| and a . b stays accurate for nearly parallel directions, where acos does not.
    glm::dvec3 a = toGlm(from), b = toGlm(to);
    double s = glm::length(glm::cross(a, b));
    double c = glm::dot(a, b);
    if (s == 0.0 && c == 0.0) return 0.f;
    return static_cast<float>(std::atan2(s, c) * 180.0 / 3.14159265358979323846);
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.sqrMagnitude();
    if (sqr < Mathf::Epsilon) return zero();
    return onNormal * (dot(v, onNormal) / sqr);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) { return v - project(v, planeNormal); }

Vector3 Vector3::slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::clamp01(t);
    glm::dvec3 ga = toGlm(a), gb = toGlm(b);
    double ma = glm::length(ga), mb = glm::length(gb);
    if (ma < 1e-6 || mb < 1e-6) return lerp(a, b, t);
    glm::dvec3 ua = ga / ma, ub = gb / mb;
    double c = glm::dot(ua, ub);
    double mag = ma + (mb - ma) * t;
    glm::dvec3 dir;
    if (c > 1.0 - 1e-12) {
        dir = ua;
    } else {
        // Turn ua toward ub (or about any perpendicular axis when they are opposite).
        glm::dvec3 axis = glm::cross(ua, ub);
        double s = glm::length(axis);
        axis = s > 1e-9 ? axis / s : anyPerpendicular(ua);
        double theta = std::atan2(s, c) * t;
        dir = glm::angleAxis(theta, axis) * ua;
    }
    return fromGlm(dir * mag);
}

}  // namespace hunt
