#pragma once
#include <cstdint>

namespace hunt {

// Clock state of the engine. Game time = real time x time scale.
struct TimeState {
    float timeScale = 1.f;
    float deltaTime = 0.f;          // game seconds of this frame
    float unscaledDeltaTime = 0.f;  // real seconds of this frame (capped at maximumDeltaTime)
    float fixedDeltaTime = 0.02f;   // game seconds of one physics step
    float maximumDeltaTime = 1.f / 3.f;
    double time = 0;                // game seconds since start-up
    double fixedTime = 0;           // game seconds simulated by physics steps
    double realtimeSinceStartup = 0;
    uint64_t frameCount = 0;
    int targetFrameRate = -1;       // -1: as fast as the back end presents
    bool inFixedStep = false;
    int maxStepsPerFrame = 2000;    // beyond this a frame drops the remaining physics time
};

// Static access for game code, on the running engine.
namespace Time {
float timeScale();
void setTimeScale(float scale);  // any value >= 0; negative values are taken as 0
// Inside a physics step this is the step length, as in every engine of this kind.
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void setFixedDeltaTime(float seconds);
float time();
// Game seconds simulated by physics steps so far.
float fixedTime();
float realtimeSinceStartup();
uint64_t frameCount();
int targetFrameRate();
void setTargetFrameRate(int fps);
}  // namespace Time

}  // namespace hunt
