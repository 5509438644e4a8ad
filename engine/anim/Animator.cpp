/*
 * Steps a controller's state graph and turns the current state, or two states during a blend, into
 * a pose through mixer_. Parameter, state and animate calls first go through ensureBound(), which
 * sets up params_ and the state indices; the private helpers assume it has succeeded. params_ runs
 * parallel to bound_->parameters, and next_ is -1 unless a blend is running. Setters only store
 * values, which count when animate() next tests transitions; it tests none during a blend.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hunt {
namespace {
const std::string kNone;
}

// Rebuilds the runtime data when the controller pointer differs from the one last bound, so edits
// inside a bound controller go unnoticed until rebind(). bound_ is set before validation: an
// invalid controller is then reported once, and later calls return the stored false.
bool Animator::ensureBound() {
    const AnimatorController* c = controller.get();
    if (c == bound_) return usable_;
    bound_ = c;
    usable_ = false;
    params_.clear();
    current_ = next_ = -1;
    currentTime_ = nextTime_ = blendElapsed_ = blendDuration_ = 0;
    mixer_.rebind();
    if (!c) return false;
    std::string why;
    if (!c->validate(why)) {
        Log::error("animator on '" + gameObject()->name() + "': " + why);
        return false;
    }
    for (const AnimatorParameter& p : c->parameters) {
        // Each default is kept in all three forms, so readers can pick by type: 2.6 gives f 2.6, i
        // 3 and b true.
        Param v;
        v.f = p.defaultValue;
        v.i = static_cast<int>(std::lround(p.defaultValue));
        v.b = p.defaultValue != 0;
        params_.push_back(v);
    }
    current_ = c->defaultStateIndex();
    usable_ = true;
    return true;
}

void Animator::rebind() {
    bound_ = nullptr;
    ensureBound();
}

// Returns the parameter's index, or -1 with a warning that is logged once per name. Types must
// match, except that a Bool request accepts a Trigger, which lets getBool() read one and setBool()
// write one. A Trigger request refuses a Bool.
int Animator::param(std::string_view name, AnimatorParameterType type, const char* what) {
    int i = ensureBound() ? bound_->parameterIndex(name) : -1;
    bool ok = i >= 0;
    if (ok) {
        AnimatorParameterType have = bound_->parameters[i].type;
        bool flagWanted =
            type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        bool flagHave =
            have == AnimatorParameterType::Bool || have == AnimatorParameterType::Trigger;
        ok = have == type || (flagWanted && flagHave && type == AnimatorParameterType::Bool);
    }
    if (ok) return i;
    std::string key(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        Log::warning("animator on '" + gameObject()->name() + "' has no " + what + " parameter '" +
                     key + "'");
    }
    return -1;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = param(name, AnimatorParameterType::Float, "float"); i >= 0) params_[i].f = value;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int i = param(name, AnimatorParameterType::Int, "integer"); i >= 0) params_[i].i = value;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = param(name, AnimatorParameterType::Bool, "bool"); i >= 0) params_[i].b = value;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = param(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) params_[i].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = param(name, AnimatorParameterType::Trigger, "trigger"); i >= 0)
        params_[i].b = false;
}
float Animator::getFloat(std::string_view name) {
    int i = param(name, AnimatorParameterType::Float, "float");
    return i >= 0 ? params_[i].f : 0.f;
}
int Animator::getInteger(std::string_view name) {
    int i = param(name, AnimatorParameterType::Int, "integer");
    return i >= 0 ? params_[i].i : 0;
}
bool Animator::getBool(std::string_view name) {
    int i = param(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && params_[i].b;
}
bool Animator::hasParameter(std::string_view name) {
    return ensureBound() && bound_->parameterIndex(name) >= 0;
}

const std::string& Animator::currentStateName() {
    return ensureBound() ? bound_->states[current_].name : kNone;
}
const std::string& Animator::nextStateName() {
    return ensureBound() && next_ >= 0 ? bound_->states[next_].name : kNone;
}
bool Animator::isInTransition() {
    return ensureBound() && next_ >= 0;
}
float Animator::currentNormalizedTime() {
    return ensureBound() ? currentTime_ / stateLength(current_) : 0.f;
}

// Drops a running blend without finishing it; parameters and pending triggers stay as they are. On
// a 2 second clip, normalizedTime 0.5 puts the clock at 1 second.
bool Animator::play(std::string_view state, float normalizedTime) {
    int s = ensureBound() ? bound_->stateIndex(state) : -1;
    if (s < 0) {
        Log::warning("animator on '" + gameObject()->name() + "' has no state '" +
                     std::string(state) + "'");
        return false;
    }
    current_ = s;
    next_ = -1;
    currentTime_ = normalizedTime * stateLength(s);
    return true;
}

// The result is above 0 because callers divide by it; a state with no clip, or one of zero length,
// counts as 1 second long.
float Animator::stateLength(int state) const {
    const AnimationClip* clip = bound_->states[state].clip.get();
    float len = clip ? clip->length() : 0.f;
    return len > 0 ? len : 1.f;
}

bool Animator::stateLoops(int state) const {
    const AnimationClip* clip = bound_->states[state].clip.get();
    return clip && (clip->wrapMode == WrapMode::Loop || clip->wrapMode == WrapMode::PingPong);
}

// Uses the index unchecked, relying on validate() having found each parameter and matched its type
// to the mode. An empty list holds, which leaves the exit time to decide.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        int i = bound_->parameterIndex(c.parameter);
        const Param& p = params_[i];
        AnimatorParameterType type = bound_->parameters[i].type;
        float value = type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest integer: 1.6 compares as 2.
                holds = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// before and after are the state's normalised times around this frame's step. Once a non-looping
// state has run past exitTime the test stays true, so conditions met later still take the
// transition.
bool Animator::exitReached(const AnimatorTransition& t, float before, float after) const {
    if (!t.hasExitTime) return true;
    // The floor rises when the clock crosses exitTime within a pass: for 0.75, going from 1.7 to
    // 1.8 gives 1 > 0, while 1.8 to 1.9 gives 1 > 1 and has to wait for the next pass. The second
    // test covers exitTime 0 on the first step, where no floor rises.
    if (t.exitTime < 1 && stateLoops(current_))
        // Each pass of a looping state offers the exit once.
        return std::floor(after - t.exitTime) > std::floor(before - t.exitTime) ||
               (before == 0 && after >= t.exitTime && t.exitTime == 0);
    return after >= t.exitTime;
}

// Uses up the triggers when the transition starts, not when its blend ends, so one set again
// during the blend is kept for the next state.
void Animator::begin(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        int i = bound_->parameterIndex(c.parameter);
        if (bound_->parameters[i].type == AnimatorParameterType::Trigger) params_[i].b = false;
    }
    int to = bound_->stateIndex(t.to);
    // Returning here keeps blendDuration_ above 0 whenever next_ is set, which the division in
    // animate() needs.
    if (t.duration <= 0) {
        current_ = to;
        currentTime_ = 0;
        next_ = -1;
        return;
    }
    next_ = to;
    nextTime_ = 0;
    blendElapsed_ = 0;
    blendDuration_ = t.duration;
}

void Animator::animate(float dt) {
    if (!ensureBound()) return;
    const AnimatorController& c = *bound_;
    float before = currentTime_ / stateLength(current_);
    currentTime_ += dt * speed * c.states[current_].speed;
    float after = currentTime_ / stateLength(current_);

    if (next_ >= 0) {
        nextTime_ += dt * speed * c.states[next_].speed;
        // Blend time is plain dt, not scaled by speed, so a blend still finishes when speed is 0.
        blendElapsed_ += dt;
        if (blendElapsed_ >= blendDuration_) {
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
        }
    } else {
        const AnimatorTransition* taken = nullptr;
        // Pass 0 tries the anyState transitions, pass 1 those leaving the current state; the first
        // match in list order wins.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const AnimatorTransition& t : c.transitions) {
                bool any = t.from == AnimatorController::anyState;
                if (pass == 0 ? !any : (any || c.stateIndex(t.from) != current_)) continue;
                if (any && !t.canTransitionToSelf && c.stateIndex(t.to) == current_) continue;
                if (conditionsHold(t) && exitReached(t, before, after)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (taken) begin(*taken);
    }

    mixer_.setRoot(transform());
    mixer_.begin();
    auto sample = [&](int state, float time, float weight) {
        const AnimationClip* clip = c.states[state].clip.get();
        if (clip) mixer_.add(*clip, clip->wrapTime(time, clip->wrapMode), weight);
    };
    // In the frame a blend begins, w is 0 and the source has full weight. With duration 0.1 and dt
    // 0.02, the next frame gives the destination 0.2.
    if (next_ >= 0) {
        float w = std::clamp(blendElapsed_ / blendDuration_, 0.f, 1.f);
        sample(current_, currentTime_, 1 - w);
        sample(next_, nextTime_, w);
    } else {
        sample(current_, currentTime_, 1);
    }
    mixer_.apply();
}

void Animator::onEnable() {
    AnimationSystem::install(Engine::current()).add(this);
}

void Animator::onDisable() {
    // Looks the system up and does not call install(), so disabling never creates one.
    if (auto* sys = Engine::current().system<AnimationSystem>()) sys->remove(this);
}

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .op("SetTrigger", &Animator::setTriggerOp)
        .op("ResetTrigger", &Animator::resetTriggerOp);
}

}  // namespace hunt
