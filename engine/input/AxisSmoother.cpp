/*
 * Steps the value toward its target by rate times dt and stops exactly there: from 0.9 with a step
 * of 0.2 it ends at 1, not 1.1.
 */
#include "engine/input/AxisSmoother.h"

#include <algorithm>

namespace hunt {

namespace {
float moveTowards(float from, float to, float maxStep) {
    if (from < to) return std::min(from + maxStep, to);
    return std::max(from - maxStep, to);
}
}  // namespace

float AxisSmoother::step(float target, float dt) {
    dt = std::max(dt, 0.f);
    if (target != 0) {
        if (snap && value * target < 0) value = 0;
        value = moveTowards(value, target, sensitivity * dt);
    } else {
        value = moveTowards(value, 0, gravity * dt);
    }
    return value;
}

}  // namespace hunt
