/*
 * Keeps the running tweens in one vector and advances them once per animate call. Starting appends
 * a record; stepping reads the start pose when the delay runs out, then writes the blended pose to
 * the transform. Stopping and replacing only set the finished flag, which lookups and the animate
 * loop skip, and the record leaves the vector in the next animate. Completion callbacks are
 * gathered during the loop and called after that removal, since they may start tweens and so grow
 * the vector.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace hunt {

TweenChannel TweenData::channel() const {
    switch (kind) {
        case TweenKind::MoveWorld:
        case TweenKind::MoveLocal:
            return TweenChannel::Position;
        case TweenKind::RotateWorld:
        case TweenKind::RotateLocal:
        case TweenKind::LookAt:
            return TweenChannel::Rotation;
        case TweenKind::Scale:
            return TweenChannel::Scale;
    }
    return TweenChannel::Position;
}

TweenSystem& TweenSystem::install(Engine& engine) {
    if (auto* s = engine.system<TweenSystem>()) return *s;
    return *static_cast<TweenSystem*>(engine.addSystem(std::make_unique<TweenSystem>(engine)));
}

TweenId TweenSystem::start(TweenData tween) {
    // Ids begin at 1, so the 0 returned here matches no tween.
    if (!tween.target) return 0;
    // Two tweens on one channel would overwrite each other's pose every frame, so the older one
    // ends here. A MoveLocal thus replaces a MoveWorld, while a Scale runs beside either.
    for (TweenData& t : tweens_)
        if (!t.finished && t.target == tween.target && t.channel() == tween.channel())
            t.finished = true;
    tween.id = nextId_++;
    tween.begun = false;
    tween.finished = false;
    tween.elapsed = 0;
    tween.startFrame = engine_.time().frameCount;
    // The negated test turns NaN into 0 as well as negative values.
    if (!(tween.duration > 0)) tween.duration = 0;
    if (!(tween.delay > 0)) tween.delay = 0;
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

// The pointer goes into the vector, so it must not be kept across a later start or animate.
TweenData* TweenSystem::find(TweenId id) {
    for (TweenData& t : tweens_)
        if (t.id == id && !t.finished) return &t;
    return nullptr;
}

void TweenSystem::stop(TweenId id) {
    if (TweenData* t = find(id)) t->finished = true;
}

void TweenSystem::stop(const GameObject* target) {
    for (TweenData& t : tweens_)
        if (t.target == target) t.finished = true;
}

// The target is also tested by itself, so that a null argument does not match tweens whose object
// is gone.
bool TweenSystem::isTweening(const GameObject* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenData& t) {
        return !t.finished && t.target && t.target == target;
    });
}

size_t TweenSystem::count() const {
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [](const TweenData& t) { return !t.finished && t.target; });
}

namespace {

// A point closer than 1e-6 units (1e-12 squared) gives no usable direction, so the fallback is
// returned.
Quaternion lookRotationFrom(const Transform& tr, Vector3 point, Quaternion fallback) {
    Vector3 dir = point - tr.position();
    if (dir.sqrMagnitude() < 1e-12f) return fallback;
    return Quaternion::lookRotation(dir);
}

}  // namespace

// Advances one tween by dt and writes its pose. True means the goal was reached; a lost object
// gives false although finished is set, which keeps its callback from running.
bool TweenSystem::step(TweenData& t, float dt) {
    GameObject* obj = t.target.get();
    Transform* tr = obj ? obj->transform() : nullptr;
    if (!tr || (t.followsTarget && !t.lookTarget)) {
        t.finished = true;  // the object (or what it looks at) is gone: no callback
        return false;
    }
    if (!t.begun) {
        // With a delay of 0.1 and frames of 0.04, the delay falls to 0.06, 0.02 and then -0.02, so
        // the tween begins with 0.02 already elapsed.
        t.delay -= dt;
        if (t.delay > 0) return false;
        t.begun = true;
        t.elapsed = -t.delay;  // the part of this frame after the delay
        t.delay = 0;
        // World kinds save world values and local kinds local ones, to match the setters used
        // below.
        switch (t.kind) {
            case TweenKind::MoveWorld:
                t.fromVector = tr->position();
                break;
            case TweenKind::MoveLocal:
                t.fromVector = tr->localPosition();
                break;
            case TweenKind::Scale:
                t.fromVector = tr->localScale();
                break;
            case TweenKind::RotateLocal:
                t.fromRotation = tr->localRotation();
                break;
            case TweenKind::RotateWorld:
            case TweenKind::LookAt:
                t.fromRotation = tr->rotation();
                break;
        }
    } else {
        t.elapsed += dt;
    }
    // Tested before the division, so a zero duration is done at once and is never a divisor. When
    // done, the goal itself is written, as a blend could miss it by rounding.
    bool done = t.elapsed >= t.duration;
    float e = done ? 1.f : applyEase(t.ease, t.elapsed / t.duration);
    switch (t.kind) {
        case TweenKind::MoveWorld:
            tr->setPosition(done ? t.to : Vector3::lerpUnclamped(t.fromVector, t.to, e));
            break;
        case TweenKind::MoveLocal:
            tr->setLocalPosition(done ? t.to : Vector3::lerpUnclamped(t.fromVector, t.to, e));
            break;
        case TweenKind::Scale:
            tr->setLocalScale(done ? t.to : Vector3::lerpUnclamped(t.fromVector, t.to, e));
            break;
        case TweenKind::RotateWorld: {
            Quaternion to = Quaternion::euler(t.to);
            tr->setRotation(done ? to : Quaternion::slerp(t.fromRotation, to, e));
            break;
        }
        case TweenKind::RotateLocal: {
            Quaternion to = Quaternion::euler(t.to);
            tr->setLocalRotation(done ? to : Quaternion::slerp(t.fromRotation, to, e));
            break;
        }
        case TweenKind::LookAt: {
            // The goal is worked out anew in each step, because the object and the followed
            // transform can both move during the turn.
            Vector3 point = t.followsTarget ? t.lookTarget->position() : t.to;
            Quaternion to = lookRotationFrom(*tr, point, tr->rotation());
            tr->setRotation(done ? to : Quaternion::slerp(t.fromRotation, to, e));
            break;
        }
    }
    if (done) t.finished = true;
    return done;
}

void TweenSystem::animate(Engine& engine, float dt) {
    uint64_t frame = engine.time().frameCount;
    // No game code runs inside this loop; callbacks wait until every tween has moved.
    for (TweenData& t : tweens_) {
        if (t.finished) continue;
        // A tween started earlier in this frame gets a dt of 0: without a delay it reads its start
        // pose now and begins to move in the next frame.
        bool done = step(t, t.startFrame == frame ? 0.f : dt);
        if (done && t.onComplete) completed_.push_back(std::move(t.onComplete));
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenData& t) { return t.finished; }),
                  tweens_.end());
    if (completed_.empty()) return;
    // Moved to a local first, so the member is already empty while the callbacks run and no call
    // is repeated in a later frame.
    std::vector<std::function<void()>> calls;
    calls.swap(completed_);
    for (auto& call : calls) call();
}

}  // namespace hunt
