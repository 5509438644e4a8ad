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
    float scale = Time::timeScale() + Time::unscaledDeltaTime() / slowDownLength;
    Time::setTimeScale(std::clamp(scale, 0.000001f, 0.5f));
}

void TimeManager::describe(TypeBuilder<TimeManager>& t) {
    t.field("slowDownFactor", &TimeManager::slowDownFactor).field("slowDownLength", &TimeManager::slowDownLength);
}
