#pragma once
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace hunt {

// The playing state of one clip on an Animation: its own clock, speed, weight and whether it
// plays. Game code reads and writes it (a bolt held half-way: speed 0, normalizedTime 0.5).
class AnimationState {
public:
    AnimationState(std::string name, AnimationClip* clip);

    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.get(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    float weight() const { return weight_; }
    void setWeight(float w);  // not below 0
    // Seconds on the state's clock; grows past the length while a Loop, PingPong or ClampForever
    // clip plays.
    float time() const { return time_; }
    void setTime(float t);
    // time / length: 0.5 is half-way through the first pass, 1.5 half-way through the second.
    float normalizedTime() const;
    void setNormalizedTime(float n);
    float speed() const { return speed_; }
    void setSpeed(float s);
    float length() const { return clip_ ? clip_->length() : 0.f; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode w) { wrapMode_ = w; }
    // States only stop others of their own layer (PlayMode::StopSameLayer).
    int layer = 0;

    // Where the clip is sampled for the state's current time.
    float clipTime() const;

    // Engine internals: fading toward a weight, at a rate of weight per second.
    struct Fade {
        bool active = false;
        float target = 0;
        float rate = 0;
        bool stopAtZero = false;
    };
    Fade& fade() { return fade_; }
    // Advances the clock and the fade by `dt` game seconds. Returns false once a Once clip has
    // run past its end or a fade-out has finished: the state has stopped.
    bool advance(float dt);
    // Stops and rewinds.
    void stop();

private:
    std::string name_;
    Ref<AnimationClip> clip_;
    WrapMode wrapMode_;
    bool enabled_ = false;
    float weight_ = 0;
    float time_ = 0;
    float speed_ = 1;
    Fade fade_;
};

}  // namespace hunt
