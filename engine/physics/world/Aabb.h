#pragma once
#include "engine/math/Vector3.h"

namespace hunt {

// World-space axis-aligned box.
struct Aabb {
    Vector3 min{};
    Vector3 max{};

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

}  // namespace hunt
