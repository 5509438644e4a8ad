/*
 * Turns a frame's weighted clip samples into local positions, rotations and scales. A frame runs
 * begin, then add per clip, then apply; bind resolves a clip's curves once into indices into
 * targets_, and planSteps lists the work that accumulate or writeAlone repeats each frame. Sums
 * build up in targets_, with touched_ naming the entries in use. A lone clip waits in pending_
 * until apply knows whether sums are needed. Meeting a destroyed transform only sets stale_, and
 * the next begin rebinds.
 */
#include "engine/anim/PoseMixer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace hunt {

void PoseMixer::setRoot(Transform* root) {
    if (root_ == root) return;
    root_ = root;
    rebind();
}

namespace {

// Entries of -1 are unbound curves and do not count as equal: {0, -1, -1, 2} passes, {0, 1, 0}
// does not.
bool allDifferent(const std::vector<int>& targets) {
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; targets[i] >= 0 && j < targets.size(); ++j)
            if (targets[j] == targets[i]) return false;
    return true;
}

}  // namespace

void PoseMixer::rebind() {
    ++generation_;
    targets_.clear();
    bindings_.clear();
    touched_.clear();
    pending_ = {};
    stale_ = false;
}

// Returns an index that holds until the next rebind, since targets are only appended. A pair bound
// earlier, even by another clip, is shared and keeps its first rest pose, so clips blend into one
// sum.
int PoseMixer::targetFor(Transform* t, CurveProperty p) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].property == p && targets_[i].transform == t) return static_cast<int>(i);
    Target target;
    target.transform = t;
    target.property = p;
    target.restVector = p == CurveProperty::Scale ? t->localScale() : t->localPosition();
    target.restRotation = t->localRotation();
    targets_.push_back(target);
    // A frame touches each target at most once: room for all of them now, so the first blend
    // of two clips, however late it comes, does not grow the list in the middle of a frame.
    touched_.reserve(targets_.size());
    return static_cast<int>(targets_.size()) - 1;
}

// The reference points into bindings_, where a later call may erase or append, so callers finish
// with it before binding another clip. Steps point into the clip's curves, which is why a binding
// counts only for the version it was built from.
const PoseMixer::Binding& PoseMixer::bind(const AnimationClip& clip) {
    for (Binding& b : bindings_) {
        if (b.clip != &clip || b.version != clip.version()) continue;
        if (b.missing > 0 && root_) {
            // Paths that matched nothing may have appeared since.
            const int before = b.missing;
            b.missing = 0;
            for (size_t i = 0; i < b.targets.size(); ++i) {
                if (b.targets[i] >= 0) continue;
                const ClipCurve& c = clip.curves()[i];
                if (Transform* t = root_->find(c.path))
                    b.targets[i] = targetFor(t, c.property);
                else
                    ++b.missing;
            }
            if (b.missing != before) {
                b.distinct = allDifferent(b.targets);
                planSteps(clip, b);
            }
        }
        return b;
    }
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) {
            bindings_.erase(bindings_.begin() + static_cast<long>(i));
            break;
        }
    Binding b{&clip, clip.version(), {}, 0, {}};
    Transform* root = root_.get();
    std::vector<int> leaders;  // curves whose key times no earlier curve has
    for (const ClipCurve& c : clip.curves()) {
        const int index = static_cast<int>(b.timesOf.size());
        // Key times A, B, A give timesOf 0, 1, 0.
        int same = index;
        for (int l : leaders)
            if (clip.curves()[l].times == c.times) {
                same = l;
                break;
            }
        if (same == index) leaders.push_back(index);
        b.timesOf.push_back(same);
        Transform* t = root ? root->find(c.path) : nullptr;
        if (!t && root)
            Log::warning("clip '" + clip.name() + "' animates '" + c.path + "', which '" +
                         root->gameObject()->name() + "' does not have");
        b.targets.push_back(t ? targetFor(t, c.property) : -1);
        if (!t) ++b.missing;
    }
    b.distinct = allDifferent(b.targets);
    planSteps(clip, b);
    bindings_.push_back(std::move(b));
    return bindings_.back();
}

// A step may skip its search only if the last one made was for the same key times and key count.
// timesOf {0, 0, 0, 3} with every curve bound gives locate true, false, false, true. When curve 0
// is unbound, curve 1 searches instead.
void PoseMixer::planSteps(const AnimationClip& clip, Binding& b) {
    const std::vector<ClipCurve>& curves = clip.curves();
    b.steps.clear();
    int searched = -1;  // the curve whose key search the last search holds
    for (size_t i = 0; i < curves.size(); ++i) {
        const int ti = b.targets[i];
        if (ti < 0 || curves[i].keyCount() == 0) continue;
        const int times = b.timesOf[i];
        const bool locate = times != searched || curves[times].keyCount() != curves[i].keyCount();
        // A curve whose key count differs from its leader's searches for itself, and -1 stops the
        // next curve from taking that result.
        if (locate) searched = curves[times].keyCount() == curves[i].keyCount() ? times : -1;
        b.steps.push_back({&curves[i], ti, locate});
    }
}

void PoseMixer::begin() {
    pending_ = {};
    if (stale_) rebind();
    // accumulate takes weight 0 as the sign of a first touch, so the weights must be back at zero
    // before any add.
    for (int i : touched_) {
        targets_[i].weight = 0;
        targets_[i].vector = {};
        targets_[i].rotation = {0, 0, 0, 0};
    }
    touched_.clear();
}

// pending_ holds only the clip's address, so the clip must stay alive until apply has run. A NaN
// weight is turned away like a zero one.
void PoseMixer::add(const AnimationClip& clip, float clipTime, float weight) {
    if (!(weight > 0) || !root_) return;
    if (!pending_.clip && touched_.empty()) {
        pending_ = {&clip, clipTime, weight};
        return;
    }
    // A second clip means a real blend. The waiting one is summed first, because later rotations
    // are matched against the sum it starts.
    if (pending_.clip) {
        const Pending first = pending_;
        pending_ = {};
        accumulate(bind(*first.clip), first.time, first.weight);
    }
    accumulate(bind(clip), clipTime, weight);
}

// Needs a binding with distinct targets: of two curves on one target, the last would overwrite the
// other instead of being averaged with it.
void PoseMixer::writeAlone(const Binding& b, float clipTime) {
    // What accumulate and apply do for one clip at weight 1, without the sums: each sum starts at
    // zero, and adding the sample to zero is kept (it turns a -0 into 0, as the sum does).
    ClipCurve::Segment at;
    for (const Binding::Step& step : b.steps) {
        // Searches before the transform check, because following steps may reuse this segment even
        // when this transform is gone.
        if (step.locate) at = step.curve->locate(clipTime);
        const Target& t = targets_[step.target];
        Transform* tr = t.transform.get();
        if (!tr) {
            stale_ = true;
            continue;
        }
        if (t.property == CurveProperty::Rotation) {
            Quaternion q = step.curve->sampleRotation(at);
            if (Quaternion::dot(t.restRotation, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
            tr->setLocalRotation({0.f + q.x, 0.f + q.y, 0.f + q.z, 0.f + q.w});
            continue;
        }
        const Vector3 v = step.curve->sampleVector(at);
        const Vector3 sum{0.f + v.x, 0.f + v.y, 0.f + v.z};
        if (t.property == CurveProperty::Position)
            tr->setLocalPosition(sum);
        else
            tr->setLocalScale(sum);
    }
}

void PoseMixer::accumulate(const Binding& b, float clipTime, float weight) {
    ClipCurve::Segment at;
    for (const Binding::Step& step : b.steps) {
        if (step.locate) at = step.curve->locate(clipTime);
        const int ti = step.target;
        Target& t = targets_[ti];
        if (t.weight == 0) touched_.push_back(ti);
        if (t.property == CurveProperty::Rotation) {
            Quaternion q = step.curve->sampleRotation(at);
            // Keep every sample on the same side as the first, so the sum takes the short way.
            Quaternion ref = t.weight > 0 ? t.rotation : t.restRotation;
            if (Quaternion::dot(ref, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
            t.rotation = {t.rotation.x + q.x * weight, t.rotation.y + q.y * weight,
                          t.rotation.z + q.z * weight, t.rotation.w + q.w * weight};
        } else {
            t.vector += step.curve->sampleVector(at) * weight;
        }
        t.weight += weight;
    }
}

void PoseMixer::apply() {
    if (pending_.clip) {
        const Pending only = pending_;
        pending_ = {};
        const Binding& b = bind(*only.clip);
        // At weight 0.4 the rest pose must supply the other 0.6, so the direct write is limited to
        // a weight of exactly 1.
        if (only.weight == 1 && touched_.empty() && b.distinct) {
            writeAlone(b, only.time);
            return;
        }
        accumulate(b, only.time, only.weight);
    }
    for (int i : touched_) {
        Target& t = targets_[i];
        Transform* tr = t.transform.get();
        if (!tr) {
            stale_ = true;
            continue;
        }
        if (t.weight <= 0) continue;
        if (t.property == CurveProperty::Rotation) {
            Quaternion q = t.rotation;
            // Missing weight is filled with the rest rotation, turned to the side of the sum. A
            // total above 1 needs no division, since only the length is off.
            if (t.weight < 1) {
                Quaternion r = t.restRotation;
                if (Quaternion::dot(r, q) < 0) r = {-r.x, -r.y, -r.z, -r.w};
                float rest = 1 - t.weight;
                q = {q.x + r.x * rest, q.y + r.y * rest, q.z + r.z * rest, q.w + r.w * rest};
            }
            tr->setLocalRotation(q);  // which normalises it
            continue;
        }
        // Weight 0.25 with a sum of 1 and a rest value of 2 gives 1 + 2 * 0.75 = 2.5; samples 2
        // and 4 at weight 1 each give 6 / 2 = 3.
        Vector3 v = t.weight < 1 ? t.vector + t.restVector * (1 - t.weight)
                                 : (t.weight == 1 ? t.vector : t.vector / t.weight);
        if (t.property == CurveProperty::Position)
            tr->setLocalPosition(v);
        else
            tr->setLocalScale(v);
    }
}

}  // namespace hunt
