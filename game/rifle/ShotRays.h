#pragma once
#include <cstdint>

// The layer set of the bullet's strike rays and the scope ray: every layer but 2, 4, 26, 27 and
// 29, whose colliders a shot passes through.
namespace ShotRays {
inline constexpr int ignoreWalkThru = -738197525;
inline constexpr uint32_t ignoreWalkThruMask = static_cast<uint32_t>(ignoreWalkThru);
}  // namespace ShotRays

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/rifle/BQ_BulletHiter.h"

namespace ShotRays {
// What the first collider ahead of `t` within `length` is: 1 a hit receiver, 0 anything else,
// -1 nothing (default layers).
inline int receiverAhead(const hunt::Transform& t, float length) {
    hunt::RaycastHit hit;
    if (!hunt::Physics::raycast(t.position(), t.forward(), hit, length)) return -1;
    return hit.collider && hit.collider->getComponent<BQ_BulletHiter>() ? 1 : 0;
}
}  // namespace ShotRays
