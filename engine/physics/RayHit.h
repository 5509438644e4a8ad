#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/BodyId.h"

namespace hunt {

struct RayHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    void* owner = nullptr;
    BodyId body{};
};

// Whether a ray query meets trigger bodies.
enum class TriggerQuery { Hit, Ignore };

}  // namespace hunt
