#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/world/BodyId.h"

namespace hunt {

// One hit of a ray query on the physics world: the body met and its owner. Game code reads
// RaycastHit (engine/physics/RaycastHit.h), which names the collider instead.
struct BodyHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    void* owner = nullptr;
    BodyId body{};
};

// Whether a ray query meets trigger bodies.
enum class TriggerQuery { Hit, Ignore };

// Bodies a ray query leaves out by their owner (BodyDesc::owner), before any exact test:
// `skip(owner, context)` answers true for those. Without `skip` nothing is left out.
struct OwnerFilter {
    bool (*skip)(void* owner, const void* context) = nullptr;
    const void* context = nullptr;
    bool leavesOut(void* owner) const { return skip && skip(owner, context); }
};

}  // namespace hunt
