/*
 * Gives game code access to the current engine's TimeState, looked up afresh on each call.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace hunt::Time {

static TimeState& t() { return Engine::current().time(); }

float timeScale() { return t().timeScale; }
// Zero, negative, infinite and NaN scales all become 0.
void setTimeScale(float scale) { t().timeScale = (scale > 0 && std::isfinite(scale)) ? scale : 0.f; }
// Inside a fixed step this is the step length, so the same movement code works in both kinds of
// update.
float deltaTime() { return t().inFixedStep ? t().fixedDeltaTime : t().deltaTime; }
float unscaledDeltaTime() { return t().unscaledDeltaTime; }
float fixedDeltaTime() { return t().fixedDeltaTime; }
void setFixedDeltaTime(float seconds) {
    // A bad value leaves the old step in place.
    if (seconds > 0 && std::isfinite(seconds)) t().fixedDeltaTime = seconds;
}
float time() { return static_cast<float>(t().time); }
float fixedTime() { return static_cast<float>(t().fixedTime); }
float realtimeSinceStartup() { return static_cast<float>(t().realtimeSinceStartup); }
uint64_t frameCount() { return t().frameCount; }
int targetFrameRate() { return t().targetFrameRate; }
void setTargetFrameRate(int fps) { t().targetFrameRate = fps; }

}  // namespace hunt::Time
