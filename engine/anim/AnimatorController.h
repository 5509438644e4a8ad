#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"

namespace hunt {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // Float; Int and Bool read it rounded / as non-zero
};

// If / IfNot: a Bool or Trigger is set / not set. Greater / Less: a Float or Int against the
// threshold. Equals / NotEqual: an Int against the threshold.
struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateInfo {
    std::string name;
    Ref<AnimationClip> clip;  // may be empty: a state that only waits (one second a pass)
    float speed = 1;
};

// Taken when every condition holds and, with hasExitTime, once the source state's normalised
// time reaches exitTime (on a looping state: each pass's exitTime when below 1). Blends into the
// destination over `duration` game seconds. Triggers in the conditions are used up.
struct AnimatorTransition {
    std::string from;  // a state name, or AnimatorController::anyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.1f;
    bool canTransitionToSelf = false;  // from anyState only

    AnimatorTransition& when(std::string parameter, AnimatorConditionMode mode,
                             float threshold = 0) {
        conditions.push_back({mode, std::move(parameter), threshold});
        return *this;
    }
    AnimatorTransition& exitAt(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& over(float seconds) {
        duration = seconds;
        return *this;
    }
};

// The state graph an Animator runs: parameters, states with clips, transitions. Built in code or
// read from anim/controllers/<name>.json (see AnimatorControllerFile).
class AnimatorController : public Asset {
    HUNT_ASSET("AnimatorController")
public:
    static constexpr const char* anyState = "AnyState";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty

    AnimatorController& addParameter(std::string name, AnimatorParameterType type,
                                     float defaultValue = 0);
    AnimatorController& addState(std::string name, AnimationClip* clip, float speed = 1);
    // Transitions are tried in the order they were added, those from anyState first.
    AnimatorTransition& addTransition(std::string from, std::string to);

    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;
    int defaultStateIndex() const;
    // Every name resolves and every condition suits its parameter's type; else a reason.
    bool validate(std::string& error) const;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::AnimatorParameterType, "Float", "Int", "Bool", "Trigger");
HUNT_ENUM_NAMES(hunt::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals",
                "NotEqual");
