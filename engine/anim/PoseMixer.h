#pragma once
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace hunt {

class Transform;

// Blends samples of several clips into the local poses of the transforms below one root.
// Per animated property: weights that add up to 1 or more are normalised; when they add up to
// less, the rest of the weight goes to the pose the transform had when it was first bound.
// Properties that no sampled clip drives are left alone. A bound transform that has been
// destroyed makes the mixer bind afresh on the next frame, and paths that matched nothing are
// looked for again every frame, so a child rebuilt under the same path is animated again.
class PoseMixer {
public:
    void setRoot(Transform* root);
    // Forgets every binding (after the hierarchy changed); rest poses are taken afresh.
    void rebind();

    void begin();
    void add(const AnimationClip& clip, float clipTime, float weight);
    // Binds a clip ahead of its first add, so that a clip played later (a bite, a fall) finds its
    // bones without a search or an allocation in that frame.
    void prepare(const AnimationClip& clip) {
        if (root_) bind(clip);
    }
    void apply();

    // Transform properties bound so far.
    size_t boundTargetCount() const { return targets_.size(); }
    // Goes up each time the bindings are forgotten.
    unsigned generation() const { return generation_; }

private:
    struct Target {
        Ref<Transform> transform;
        CurveProperty property;
        Vector3 restVector;
        Quaternion restRotation;
        float weight = 0;
        Vector3 vector;
        Quaternion rotation{0, 0, 0, 0};
    };
    struct Binding {
        const AnimationClip* clip;
        unsigned version;
        std::vector<int> targets;  // per curve; -1 when its path matches nothing
        int missing;
        // Per curve: the first curve with the same key times, whose key search it shares.
        std::vector<int> timesOf;
        bool distinct = false;  // no two curves drive the same target
        // What a frame does, curve by curve: the curves that drive a target and have keys, in
        // order, each with whether it searches its keys or takes the search of the one before.
        struct Step {
            const ClipCurve* curve;
            int target;
            bool locate;
        };
        std::vector<Step> steps;
    };
    // The first clip added in a frame waits here: when it stays the only one, at weight 1, apply()
    // writes its samples straight to the transforms (the blend would give the same values).
    struct Pending {
        const AnimationClip* clip = nullptr;
        float time = 0, weight = 0;
    };
    const Binding& bind(const AnimationClip& clip);
    static void planSteps(const AnimationClip& clip, Binding& b);
    int targetFor(Transform* t, CurveProperty p);
    void accumulate(const Binding& b, float clipTime, float weight);
    void writeAlone(const Binding& b, float clipTime);

    Ref<Transform> root_;
    std::vector<Target> targets_;
    std::vector<Binding> bindings_;
    std::vector<int> touched_;
    Pending pending_;
    bool stale_ = false;
    unsigned generation_ = 0;
};

}  // namespace hunt
