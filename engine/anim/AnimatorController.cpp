/*
 * Holds the state graph as plain lists and checks it before use. Transitions and conditions refer
 * to states and parameters by name; the lookups turn a name into its first matching position, or
 * -1. The add functions check nothing, so mistakes surface in validate(), which Animator runs when
 * binding and AnimatorControllerFile after parsing. Animator then relies on the names resolving.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

namespace hunt {

AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    parameters.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::addState(std::string name, AnimationClip* clip,
                                                 float speed) {
    states.push_back({std::move(name), Ref<AnimationClip>(clip), speed});
    return *this;
}

// The reference is for chaining when(), exitAt() and over() straight away; adding another
// transition can move the list's storage and leave it dangling.
AnimatorTransition& AnimatorController::addTransition(std::string from, std::string to) {
    AnimatorTransition& t = transitions.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 when there are no states or defaultState names none; validate() rejects both.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    return defaultState.empty() ? 0 : stateIndex(defaultState);
}

// Stops at the first problem and writes error only then. States and parameters are checked before
// the transitions that refer to them.
bool AnimatorController::validate(std::string& error) const {
    const std::string self =
        name().empty() ? std::string("controller") : "controller '" + name() + "'";
    if (states.empty()) {
        error = self + " has no states";
        return false;
    }
    for (size_t i = 0; i < states.size(); ++i) {
        // A state with the anyState name could not be told from the wildcard in a transition's
        // from.
        if (states[i].name.empty() || states[i].name == anyState) {
            error = self + ": state " + std::to_string(i) + " needs a name other than " + anyState;
            return false;
        }
        // Lookup gives the first match, so a repeat shows up as a lower index: if states 0 and 2
        // share a name, state 2 looks up as 0.
        if (stateIndex(states[i].name) != static_cast<int>(i)) {
            error = self + ": two states are named '" + states[i].name + "'";
            return false;
        }
        if (!std::isfinite(states[i].speed)) {
            error = self + ": state '" + states[i].name + "' has no usable speed";
            return false;
        }
    }
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.empty() ||
            parameterIndex(parameters[i].name) != static_cast<int>(i)) {
            error = self + ": parameter " + std::to_string(i) + " is unnamed or named twice";
            return false;
        }
    if (defaultStateIndex() < 0) {
        error = self + ": default state '" + defaultState + "' does not exist";
        return false;
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        std::string where =
            self + ": transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
        // anyState is accepted as a source only; as a destination its lookup fails, since no state
        // may bear that name.
        if ((t.from != anyState && stateIndex(t.from) < 0) || stateIndex(t.to) < 0) {
            error = where + " names a state that does not exist";
            return false;
        }
        if (!std::isfinite(t.duration) || t.duration < 0 || !std::isfinite(t.exitTime) ||
            t.exitTime < 0) {
            error = where + ": duration and exit time must be finite and not negative";
            return false;
        }
        // Such a transition would be taken as soon as its source state was tested.
        if (t.conditions.empty() && !t.hasExitTime) {
            error = where + " has neither conditions nor an exit time";
            return false;
        }
        for (const AnimatorCondition& c : t.conditions) {
            int p = parameterIndex(c.parameter);
            if (p < 0) {
                error = where + ": no parameter named '" + c.parameter + "'";
                return false;
            }
            AnimatorParameterType type = parameters[p].type;
            bool flag =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            bool ok = false;
            // Flags are tested as set or not set, Float and Int by order. Equality needs an Int
            // because Animator compares the integer value, which setFloat() does not update.
            switch (c.mode) {
                case AnimatorConditionMode::If:
                case AnimatorConditionMode::IfNot:
                    ok = flag;
                    break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less:
                    ok = !flag;
                    break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual:
                    ok = type == AnimatorParameterType::Int;
                    break;
            }
            if (!ok) {
                error = where + ": the condition on '" + c.parameter + "' does not suit its type";
                return false;
            }
        }
    }
    return true;
}

}  // namespace hunt
