#include "engine/render/SkyFloor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/WorldMatrix.h"
#include "engine/render/content/GroundHorizon.h"

namespace hunt {

namespace {

float wrapDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

bool SkyFloor::viewBearings(const RenderCamera& cam, float aspect, float& from, float& to) {
    const float ty = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad), tx = ty * aspect;
    const Quaternion toCamera = Quaternion::inverse(cam.rotation);
    for (float sign : {1.f, -1.f}) {
        const Vector3 v = toCamera * Vector3{0, sign, 0};
        if (v.z > 0 && std::abs(v.x) <= tx * v.z && std::abs(v.y) <= ty * v.z) return false;
    }
    const Vector3 ahead = cam.rotation * Vector3{0, 0, 1};
    if (ahead.x * ahead.x + ahead.z * ahead.z < 1e-8f) return false;
    const float centre = std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg;
    // Without the vertical inside it, the view's edges run from bearing to bearing without
    // turning back, so its corners bound its bearings.
    float lo = 0, hi = 0;
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            const Vector3 d = cam.rotation * Vector3{sx * tx, sy * ty, 1};
            if (d.x * d.x + d.z * d.z < 1e-8f) return false;
            const float b = wrapDegrees(std::atan2(d.x, d.z) * Mathf::Rad2Deg - centre);
            lo = std::min(lo, b);
            hi = std::max(hi, b);
        }
    from = centre + lo;
    to = centre + hi;
    return true;
}

float SkyFloor::ofGround(const GroundCover& ground, const RenderCamera& cam, float from, float to) {
    // Elevations in the ground's space are the world's only through a level placing.
    const Matrix4& m = ground.model;
    float s = 1;
    if (!keepsLevel(m, &s)) return -90;
    const Vector3 az{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    const Vector3 eye = m.inverse().transformPoint(cam.position);
    const float turn = std::atan2(az.x, az.z) * Mathf::Rad2Deg;  // the bearing of the ground's +Z
    const float localFrom = from - turn, localTo = to - turn;
    const float nearClip = cam.nearClip / s, farClip = cam.farClip / s;
    Memo& k = memo_;
    if (k.horizon == ground.horizon && k.eye == eye && k.from == localFrom && k.to == localTo &&
        k.nearClip == nearClip && k.farClip == farClip)
        return k.answer;
    k = {ground.horizon, eye, localFrom, localTo, nearClip, farClip,
         ground.horizon->hiddenBelow(eye, localFrom, localTo, nearClip, farClip)};
    return k.answer;
}

float SkyFloor::of(const RenderFrame& frame, const RenderCamera& cam, float aspect) {
    const float own = frame.sky.lowestElevation;
    if (cam.orthographic || frame.grounds.empty()) return own;
    float from = 0, to = 360;
    if (!viewBearings(cam, aspect, from, to)) from = 0, to = 360;
    float hidden = -90;
    for (const GroundCover& g : frame.grounds)
        if (g.horizon && cam.seesLayer(g.layer)) hidden = std::max(hidden, ofGround(g, cam, from, to));
    // In quarter degrees downwards, so the sky's shape is not made again for every small step.
    hidden = std::floor(hidden * 4) / 4;
    return std::max(own, hidden);
}

}  // namespace hunt
