/*
 * Stores keyframes per transform property and works out the value of a curve at a given time. Keys
 * enter through the add functions, which share addKey for the order check and the version bump.
 * Playback goes the other way: wrapTime folds a running clock into the clip, locate finds the key
 * before that time, and the sample functions blend it with the next. The derived length is cached
 * against the version.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace hunt {
ClipCurve::Segment ClipCurve::locate(float time) const {
    if (times.size() < 2 || time <= times.front()) return {0, 0};
    if (time >= times.back()) return {times.size() - 1, 0};
    // Finds the first key later than time; the guards above keep it off both ends. With keys at 0,
    // 0.2 and 0.6, time 0.3 gives i = 1 and a fraction of 0.1 / 0.4 = 0.25. Of two keys at the
    // same time the later one wins, which makes a jump.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    size_t i = static_cast<size_t>(it - times.begin()) - 1;
    float span = times[i + 1] - times[i];
    return {i, span > 0 ? (time - times[i]) / span : 1.f};
}

Vector3 ClipCurve::sampleVector(Segment s) const {
    if (vectors.empty()) return {};
    // The segment may come from another curve's times, so the index is checked against this
    // curve's own values.
    if (s.index >= vectors.size()) return vectors.back();
    if (s.fraction <= 0 || s.index + 1 >= vectors.size()) return vectors[s.index];
    return Vector3::lerpUnclamped(vectors[s.index], vectors[s.index + 1], s.fraction);
}

Quaternion ClipCurve::sampleRotation(Segment s) const {
    if (rotations.empty()) return Quaternion::identity();
    if (s.index >= rotations.size()) return rotations.back();
    if (s.fraction <= 0 || s.index + 1 >= rotations.size()) return rotations[s.index];
    const Quaternion& a = rotations[s.index];
    Quaternion b = rotations[s.index + 1];
    float d = Quaternion::dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Keys up to 11 degrees apart (imported clips have one every frame): a normalised straight
    // blend stays within a hundredth of a degree of the arc and costs no trigonometry.
    if (d > 0.995f) {
        const float t = s.fraction, u = 1 - t;
        Quaternion q{a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t};
        const float len = std::sqrt(Quaternion::dot(q, q));
        if (len > 1e-6f) return {q.x / len, q.y / len, q.z / len, q.w / len};
    }
    return Quaternion::slerp(a, b, s.fraction);
}

AnimationClip::AnimationClip(std::string name, WrapMode wrap) : wrapMode(wrap) {
    setName(std::move(name));
}

float AnimationClip::length() const {
    if (length_ >= 0) return length_;
    // lastKeyVersion_ starts at ~0u, which differs from version 0, so the first call does the
    // scan.
    if (lastKeyVersion_ != version_) {
        float end = 0;
        for (const ClipCurve& c : curves_)
            if (!c.times.empty()) end = std::max(end, c.times.back());
        lastKeyTime_ = end;
        lastKeyVersion_ = version_;
    }
    return lastKeyTime_;
}

void AnimationClip::setLength(float seconds) {
    // A negative or non-finite value brings back the length derived from the keys; zero counts as
    // a set length.
    length_ = std::isfinite(seconds) && seconds >= 0 ? seconds : -1;
}

ClipCurve& AnimationClip::addCurve(std::string path, CurveProperty property) {
    ++version_;
    // The reference points into curves_, so the next addCurve may invalidate it.
    ClipCurve& c = curves_.emplace_back();
    c.path = std::move(path);
    c.property = property;
    return c;
}

ClipCurve& AnimationClip::curveFor(std::string_view path, CurveProperty property) {
    for (ClipCurve& c : curves_)
        if (c.path == path && c.property == property) return c;
    return addCurve(std::string(path), property);
}

bool AnimationClip::addKey(ClipCurve& c, float time) {
    if (!std::isfinite(time) || time < 0) return false;
    // Equal times pass, which allows a sudden change of value.
    if (!c.times.empty() && time < c.times.back()) return false;
    c.times.push_back(time);
    ++version_;
    return true;
}

bool AnimationClip::addPositionKey(std::string_view path, float time, Vector3 position) {
    ClipCurve& c = curveFor(path, CurveProperty::Position);
    // The value is stored only once its time is accepted, so times and vectors grow together.
    if (!addKey(c, time)) return false;
    c.vectors.push_back(position);
    return true;
}

bool AnimationClip::addScaleKey(std::string_view path, float time, Vector3 scale) {
    ClipCurve& c = curveFor(path, CurveProperty::Scale);
    if (!addKey(c, time)) return false;
    c.vectors.push_back(scale);
    return true;
}

bool AnimationClip::addRotationKey(std::string_view path, float time, Quaternion rotation) {
    ClipCurve& c = curveFor(path, CurveProperty::Rotation);
    if (!addKey(c, time)) return false;
    c.rotations.push_back(rotation.normalized());
    return true;
}

bool AnimationClip::addEulerKey(std::string_view path, float time, Vector3 eulerDegrees) {
    // Whole turns are lost in the conversion: keys at 0 and 270 degrees on one axis play as 90
    // degrees the other way.
    return addRotationKey(path, time, Quaternion::euler(eulerDegrees));
}

float AnimationClip::wrapTime(float time, WrapMode mode) const {
    float len = length();
    // Keeps a zero length out of the wrapping below. For length 2 and time 2.5, Loop gives 0.5,
    // PingPong 1.5 and the clamped modes 2.
    if (len <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop:
            return Mathf::repeat(time, len);
        case WrapMode::PingPong:
            return Mathf::pingPong(time, len);
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return Mathf::clamp(time, 0.f, len);
    }
    return 0;
}

}  // namespace hunt
