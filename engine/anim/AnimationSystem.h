#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace hunt {

class Animation;
class Animator;

// Advances every enabled Animation and Animator by the frame's game time, in the animate phase.
// Components join it when enabled and leave when disabled.
class AnimationSystem : public EngineSystem {
public:
    // The engine's AnimationSystem, added on first use, with the "AnimationClip" and
    // "AnimatorController" asset loaders. Call it at start-up, before loading scenes that name
    // clips.
    static AnimationSystem& install(Engine& engine);

    void add(Animation* a);
    void remove(Animation* a);
    void add(Animator* a);
    void remove(Animator* a);
    size_t count() const { return animations_.size() + animators_.size(); }

    void animate(Engine& engine, float dt) override;

private:
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
};

}  // namespace hunt
