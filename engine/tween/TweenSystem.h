#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace hunt {

class GameObject;
class Transform;

using TweenId = uint64_t;

enum class TweenKind { MoveWorld, MoveLocal, RotateWorld, RotateLocal, LookAt, Scale };
// One object runs at most one tween per channel: moves share Position, turns and look-ats share
// Rotation.
enum class TweenChannel { Position, Rotation, Scale };

// One running tween. The start pose is taken when the delay has passed.
struct TweenData {
    TweenId id = 0;
    TweenKind kind = TweenKind::MoveWorld;
    Ref<GameObject> target;
    Vector3 to;                 // position, Euler degrees, look-at point or scale
    Ref<Transform> lookTarget;  // LookAt: follow this transform instead of a fixed point
    bool followsTarget = false;
    float duration = 0;  // game seconds
    float delay = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;

    uint64_t startFrame = 0;  // a tween started during a frame counts time from the next one
    bool begun = false;
    bool finished = false;
    float elapsed = 0;
    Vector3 fromVector;
    Quaternion fromRotation;

    TweenChannel channel() const;
};

// Runs every tween in the animate phase, on game time: a time scale of 0 holds them. Each ends
// exactly on its target once its duration has passed, then calls its completion callback (after
// all tweens of the frame have been applied). A tween whose object is destroyed ends silently.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine) : engine_(engine) {}
    // The engine's TweenSystem, added on first use.
    static TweenSystem& install(Engine& engine);

    // Starts a tween, replacing any of the same object on the same channel. Its time (and delay)
    // counts from the next frame when started during one; a zero duration reaches its target in
    // the next animate phase, which is this frame's when started from an update.
    TweenId start(TweenData tween);
    // Null once the tween has ended or was replaced.
    TweenData* find(TweenId id);
    void stop(TweenId id);
    // Ends every tween of this object, without completion callbacks.
    void stop(const GameObject* target);
    bool isTweening(const GameObject* target) const;
    size_t count() const;

    void animate(Engine& engine, float dt) override;

private:
    bool step(TweenData& t, float dt);  // true when finished

    std::vector<TweenData> tweens_;
    std::vector<std::function<void()>> completed_;
    TweenId nextId_ = 1;
    Engine& engine_;
};

}  // namespace hunt
