#pragma once
#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"

namespace hunt {

// Names one started tween so that its options can be set in the same statement:
//   Tween::moveTo(camera, aim, 0.4f).delay(0.1f).ease(Ease::OutQuad).onComplete([&] { ... });
// Setting options on a tween that has ended does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, TweenId id) : system_(system), id_(id) {}

    // Game seconds to wait before starting; the start pose is read when the wait ends.
    TweenHandle& delay(float seconds);
    TweenHandle& ease(Ease e);
    // Called once the target has been reached (not when stopped, replaced or destroyed).
    TweenHandle& onComplete(std::function<void()> callback);

    bool isActive() const;
    void stop();
    TweenId id() const { return id_; }

private:
    TweenData* data() const;
    TweenSystem* system_ = nullptr;
    TweenId id_ = 0;
};

}  // namespace hunt
