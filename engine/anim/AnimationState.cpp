/*
 * Keeps one clip's playback clock and fading weight, both stepped by advance(). A false result
 * only reports that play has ended: advance() does not disable or rewind, so that is left to
 * stop(). Non-finite input to the setters becomes 0.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace hunt {

AnimationState::AnimationState(std::string name, AnimationClip* clip)
    : name_(std::move(name)), clip_(clip), wrapMode_(clip ? clip->wrapMode : WrapMode::Once) {}

void AnimationState::setWeight(float w) {
    weight_ = std::isfinite(w) ? std::max(w, 0.f) : 0.f;
}
void AnimationState::setTime(float t) {
    time_ = std::isfinite(t) ? t : 0.f;
}
void AnimationState::setSpeed(float s) {
    speed_ = std::isfinite(s) ? s : 0.f;
}

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? time_ / len : 0.f;
}

void AnimationState::setNormalizedTime(float n) {
    setTime(n * length());
}

float AnimationState::clipTime() const {
    return clip_ ? clip_->wrapTime(time_, wrapMode_) : 0.f;
}

bool AnimationState::advance(float dt) {
    time_ += dt * speed_;
    if (fade_.active) {
        float step = fade_.rate * dt;
        if (weight_ < fade_.target)
            weight_ = std::min(weight_ + step, fade_.target);
        else
            weight_ = std::max(weight_ - step, fade_.target);
        // min and max land exactly on the target, so == is reliable: weight 0.9, target 1 and step
        // 0.2 give 1, not 1.1.
        if (weight_ == fade_.target) {
            fade_.active = false;
            if (fade_.stopAtZero && weight_ <= 0) return false;
        }
    }
    if (wrapMode_ == WrapMode::Once) {
        float len = length();
        // At speed 0 this ends the state only if time_ has reached the length, so a held pose
        // stays.
        if ((speed_ >= 0 && time_ >= len) || (speed_ < 0 && time_ <= 0)) return false;
    }
    return true;
}

void AnimationState::stop() {
    enabled_ = false;
    time_ = 0;
    fade_ = {};
}

}  // namespace hunt
