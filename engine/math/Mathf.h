#pragma once

namespace hunt::Mathf {

constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.f;
constexpr float Rad2Deg = 180.f / PI;
constexpr float Epsilon = 1.1754944e-38f;

float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);
// Interpolates between angles in degrees along the shorter way round.
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
// Shortest signed difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float repeat(float t, float length);
float pingPong(float t, float length);
float smoothStep(float from, float to, float t);
bool approximately(float a, float b);
float sign(float v);  // 1 for v >= 0, else -1
// Rounds half to even, as the engine's rounding does.
float round(float v);
int roundToInt(float v);
int floorToInt(float v);
int ceilToInt(float v);

}  // namespace hunt::Mathf
