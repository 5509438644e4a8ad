#include "engine/physics/world/RoundedBoxRay.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {

// Bullet's cast: done within this distance of the surface, and it gives up after so many steps.
constexpr float kNear = 0.001f;
constexpr int kMaxSteps = 32;
// Margins thinner than this are left to Bullet.
constexpr float kThinMargin = 0.005f;

struct Probe {
    float dist;   // to the rounded surface; below 0 inside it
    Vector3 n;    // away from the core
    int outside;  // on how many axes the point lies beyond the core
};

// The distance from `p` to the rounded box and the direction away from its core. False where
// GJK gets no direction from the core (closer to it than a millimetre, or on it).
bool probe(const RoundedBox& b, Vector3 p, float slack, Probe& out) {
    const Vector3 q{std::clamp(p.x, -b.core.x, b.core.x), std::clamp(p.y, -b.core.y, b.core.y),
                    std::clamp(p.z, -b.core.z, b.core.z)};
    const Vector3 v = p - q;
    const float len = std::sqrt(Vector3::dot(v, v));
    if (!(len > kNear + slack)) return false;
    out.n = v / len;
    out.dist = len - b.margin;
    out.outside = (q.x != p.x) + (q.y != p.y) + (q.z != p.z);
    return true;
}

}  // namespace

RayAnswer castRoundedBox(const RoundedBox& box, Vector3 from, Vector3 to, float slack, float& fraction,
                         Vector3& normal) {
    const Vector3 r = to - from;
    const float length = std::sqrt(Vector3::dot(r, r));
    if (!(length > 0) || !(slack >= 0)) return RayAnswer::Unsure;
    // A margin within Bullet's millimetre leaves its direction to the core to chance.
    if (box.margin < kThinMargin) return RayAnswer::Unsure;
    // Below this speed toward the surface (a cosine of 0.05) a step's rounding may decide.
    const float grazing = 0.05f * length;
    // Bullet stops anywhere within its millimetre of the surface, and its normals on a large
    // box face stray by up to a degree, so the closer a hit comes to grazing, the farther along
    // the ray its point may lie from ours: hits at a shallower angle (a cosine under 0.2, where
    // that millimetre is 5 along the ray) are left to it.
    const float shallow = 0.2f * length;
    // How far a fraction may lie from Bullet's, in fractions: the distances' slack over the
    // slowest speed trusted, and the fraction's own rounding.
    const float fractionSlack = 20 * slack / length + 1e-6f;

    Probe cur;
    if (!probe(box, from, slack, cur)) return RayAnswer::Unsure;
    float lambda = 0;
    for (int steps = 0;; ++steps) {
        if (std::fabs(cur.dist - kNear) <= slack) return RayAnswer::Unsure;
        if (cur.dist <= kNear) break;
        if (steps >= kMaxSteps - 2) return RayAnswer::Unsure;
        const float speed = Vector3::dot(r, cur.n);
        if (std::fabs(speed) < grazing) {
            // A step past the ray's end either way misses, whatever the rounding of the speed.
            if (cur.dist > (1 - lambda + 2 * fractionSlack) * std::fabs(speed)) return RayAnswer::Miss;
            return RayAnswer::Unsure;
        }
        if (speed > 0) return RayAnswer::Miss;  // moving away
        const float next = lambda - cur.dist / speed;
        if (std::fabs(next - 1) <= fractionSlack) return RayAnswer::Unsure;
        if (next > 1) return RayAnswer::Miss;
        if (!(next > lambda)) return RayAnswer::Unsure;  // the step is lost in rounding
        lambda = next;
        Probe at;
        if (!probe(box, from * (1 - lambda) + to * lambda, slack, at)) return RayAnswer::Unsure;
        if (at.dist < -slack) {
            // Bullet stops at once on finding itself inside.
            if (1 - lambda <= fractionSlack || Vector3::dot(r, at.n) > -shallow) return RayAnswer::Unsure;
            fraction = lambda;
            normal = at.n;
            return RayAnswer::Hit;
        }
        // Bullet keeps only answers nearer than the one it has; otherwise it steps by that again.
        if (at.dist < cur.dist - slack)
            cur = at;
        else if (at.dist < cur.dist + slack)
            return RayAnswer::Unsure;
    }
    // Within a millimetre (or starting inside): a hit when moving toward the surface. On a box's
    // rounded edge or corner the steps only close in on the surface, and Bullet, rounding its
    // way there differently, may stop a step sooner or later.
    if (cur.outside > 1 && lambda > 0 && box.core.x > 0 && box.core.y > 0 && box.core.z > 0) return RayAnswer::Unsure;
    const float speed = Vector3::dot(r, cur.n);
    if (std::fabs(speed) < grazing) return RayAnswer::Unsure;
    if (speed > 0) {
        // Bullet, finding itself a hair inside on the last step, would have stopped with a hit.
        if (lambda > 0 && std::fabs(cur.dist) <= slack) return RayAnswer::Unsure;
        return RayAnswer::Miss;
    }
    if (1 - lambda <= fractionSlack || speed > -shallow) return RayAnswer::Unsure;
    fraction = lambda;
    normal = cur.n;
    return RayAnswer::Hit;
}

}  // namespace hunt
