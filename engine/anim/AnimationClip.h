#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/FieldType.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hunt {

// What happens when a clip's time runs past its length.
enum class WrapMode {
    Once,          // stops at the end and rewinds
    Loop,          // starts over
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};

// Which part of a transform's local pose a curve drives.
enum class CurveProperty { Position, Rotation, Scale };

// Keyframes of one property of one transform, named by its path below the animated object
// ("" is the object itself, "Bolt" a child, "Body/LegFL" a grandchild). Keys are in time order.
// Positions and scales are interpolated linearly, rotations by slerp; before the first key the
// first value holds, after the last the last.
struct ClipCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::vector<float> times;
    std::vector<Vector3> vectors;       // Position, Scale
    std::vector<Quaternion> rotations;  // Rotation

    // Where a time falls among the keys: the key before it and the fraction of the way to the
    // next (0 before the first key and after the last, which then holds).
    struct Segment {
        size_t index = 0;
        float fraction = 0;
    };

    size_t keyCount() const { return times.size(); }
    Vector3 sampleVector(float time) const { return sampleVector(locate(time)); }
    Quaternion sampleRotation(float time) const { return sampleRotation(locate(time)); }
    // The same in two halves, for curves that share their key times (the tracks of an imported
    // clip mostly do): the search once, the values per curve.
    Segment locate(float time) const;
    Vector3 sampleVector(Segment s) const;
    Quaternion sampleRotation(Segment s) const;
};

// A named piece of animation: a length, a wrap mode and curves on child transforms. Built in
// code or read from anim/<name>.json (see AnimationClipFile).
class AnimationClip : public Asset {
    HUNT_ASSET("AnimationClip")
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

    // Seconds. Until set, the time of the last key of any curve.
    float length() const;
    void setLength(float seconds);
    WrapMode wrapMode = WrapMode::Once;

    const std::vector<ClipCurve>& curves() const { return curves_; }
    // Keys are appended in time order; a key earlier than the curve's last is refused (false).
    ClipCurve& addCurve(std::string path, CurveProperty property);
    bool addPositionKey(std::string_view path, float time, Vector3 position);
    bool addRotationKey(std::string_view path, float time, Quaternion rotation);
    bool addEulerKey(std::string_view path, float time, Vector3 eulerDegrees);
    bool addScaleKey(std::string_view path, float time, Vector3 scale);

    // The clip-local time at which a state whose clock reads `time` samples the curves.
    float wrapTime(float time, WrapMode mode) const;
    // Bumped on every change of the curves, so bindings know to refresh. Keys written straight
    // into the curve addCurve returns must be in place before the clip is played.
    unsigned version() const { return version_; }

private:
    ClipCurve& curveFor(std::string_view path, CurveProperty property);
    bool addKey(ClipCurve& c, float time);

    std::vector<ClipCurve> curves_;
    float length_ = -1;
    unsigned version_ = 0;
    // The last key's time, worked out once per version (every state asks every frame).
    mutable float lastKeyTime_ = 0;
    mutable unsigned lastKeyVersion_ = ~0u;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::WrapMode, "Once", "Loop", "PingPong", "ClampForever");
