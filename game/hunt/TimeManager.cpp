#include "game/hunt/TimeManager.h"

#include <algorithm>

#include "engine/core/Time.h"

using namespace hunt;

void TimeManager::DoSlowotion(float timeValue, float duration) {
    slowDownFactor = timeValue;
    slowDownLength = duration;
    Time::setTimeScale(timeValue);
    Time::setFixedDeltaTime(Time::timeScale() * 0.02f);
}

void TimeManager::update() {
    // A zero recovery length means no slow motion to recover from: straight to the top.
    float scale = slowDownLength > 0 ? Time::timeScale() + Time::unscaledDeltaTime() / slowDownLength : 0.5f;
    Time::setTimeScale(std::clamp(scale, 0.000001f, 0.5f));
}

void TimeManager::describe(TypeBuilder<TimeManager>& t) {
    t.field("slowDownFactor", &TimeManager::slowDownFactor).field("slowDownLength", &TimeManager::slowDownLength);
}
