#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/GameObject.h"

namespace hunt {

// Which states play() and crossFade() stop or fade out.
enum class PlayMode { StopSameLayer, StopAll };
// AlwaysAnimate runs while off screen; BasedOnRenderers pauses while the drawing back end
// reports the object unseen (headless, everything counts as seen).
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };

// Clip animation: plays named clips on this object and its children. Each clip has a state
// (clock, speed, weight); time advances with game time in the animate phase of the frame.
//   animation->play("Bolt");
//   animation->crossFade("Run", 0.25f);
//   animation->state("Reload")->setNormalizedTime(0.5f);
class Animation : public Component {
    HUNT_COMPONENT(Animation)
public:
    // The default clip, played by play() and, when playAutomatically is set, on enable.
    Ref<AnimationClip> clip;
    // Clips that get a state, named after the clip.
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    // Plays at full weight, stopping the other states (of the same layer, or all). A state that
    // already plays keeps its time; a stopped one starts from 0. False when there is no such clip.
    bool play(PlayMode mode = PlayMode::StopSameLayer);
    bool play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades this state in to weight 1 and the others out to 0 (then stops them) over fadeLength
    // game seconds.
    bool crossFade(std::string_view name, float fadeLength = 0.3f,
                   PlayMode mode = PlayMode::StopSameLayer);
    // Stops and rewinds every state, or one.
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;

    // The state of a clip by name; null when there is none.
    AnimationState* state(std::string_view name);
    AnimationState* operator[](std::string_view name) { return state(name); }
    const std::vector<std::unique_ptr<AnimationState>>& states();
    // Adds a state for `clip` under `name` (replacing a state of that name).
    AnimationState* addClip(AnimationClip* clip, std::string name);
    int clipCount();

    // Writes the pose of the current states at once, without advancing time.
    void sample();
    // Looks up the animated children again and takes their current poses as the rest poses.
    void rebind() { mixer_.rebind(); }
    // Set by the drawing back end for BasedOnRenderers culling.
    void setVisible(bool v) { visible_ = v; }

    // Called by the AnimationSystem once a frame.
    void animate(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Animation>& t);

private:
    void syncStates();
    void stopOthers(AnimationState* keep, PlayMode mode);
    void playOp(std::string name);
    void crossFadeOp(std::string name);
    void stopOp() { stop(); }

    std::vector<std::unique_ptr<AnimationState>> states_;
    // The states whose clips the mixer has bound ahead, and its bindings then.
    size_t preparedStates_ = 0;
    unsigned preparedGeneration_ = ~0u;
    size_t syncedClips_ = static_cast<size_t>(-1);
    const AnimationClip* syncedDefault_ = nullptr;
    PoseMixer mixer_;
    bool visible_ = true;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::PlayMode, "StopSameLayer", "StopAll");
HUNT_ENUM_NAMES(hunt::AnimationCullingType, "AlwaysAnimate", "BasedOnRenderers");
