#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/GameObject.h"

namespace hunt {

// Runs an AnimatorController on this object: parameters that game code sets, a current state
// whose clip plays on the object's children, and transitions taken in the animate phase.
// Each frame the states' clocks advance first, then one transition may be taken (from AnyState
// first, then from the current state). A transition without duration enters its state at time 0
// at once; one with a duration blends over the following frames. A blend is not interrupted.
//   animator->setFloat("speed", 3);
//   animator->setTrigger("Attack");
//   if (animator->currentStateName() == "Hit") ...
class Animator : public Component {
    HUNT_COMPONENT(Animator)
public:
    Ref<AnimatorController> controller;
    float speed = 1;  // multiplies every state's speed

    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name);
    int getInteger(std::string_view name);
    bool getBool(std::string_view name);  // also reads a trigger
    bool hasParameter(std::string_view name);

    // The state playing (the source while a transition blends). Empty without a usable controller.
    const std::string& currentStateName();
    float currentNormalizedTime();
    bool isInTransition();
    const std::string& nextStateName();  // empty when not in a transition
    // Jumps to a state at once, at the given normalised time. False when there is none.
    bool play(std::string_view state, float normalizedTime = 0);
    // Parameters back to their defaults and the default state, from the controller afresh.
    void rebind();

    // Called by the AnimationSystem once a frame.
    void animate(float dt);

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Animator>& t);

private:
    struct Param {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    bool ensureBound();
    int param(std::string_view name, AnimatorParameterType type, const char* what);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitReached(const AnimatorTransition& t, float before, float after) const;
    void begin(const AnimatorTransition& t);
    float stateLength(int state) const;
    bool stateLoops(int state) const;
    void setTriggerOp(std::string name) { setTrigger(name); }
    void resetTriggerOp(std::string name) { resetTrigger(name); }

    const AnimatorController* bound_ = nullptr;
    bool usable_ = false;
    std::vector<Param> params_;
    std::vector<std::string> warned_;
    int current_ = -1;
    float currentTime_ = 0;  // seconds on the current state's clock
    int next_ = -1;
    float nextTime_ = 0;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    PoseMixer mixer_;
};

}  // namespace hunt
