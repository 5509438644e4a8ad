#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/world/LayerMask.h"

namespace hunt {

// Game code's access to the running engine's physics (its PhysicsSystem, installed on first use).
// Layer masks are 32-bit sets; an int such as -738197525 converts to the same bits. A ray with no
// length given, or a longer one than PhysicsWorld::kMaxRayDistance, reaches that far; a zero,
// non-finite direction or a NaN length meets nothing.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr uint32_t kDefaultRaycastLayers = kDefaultRaycastMask;

    static Vector3 gravity();
    static void setGravity(Vector3 gravity);
    // Layer collision matrix: whether bodies of the two layers pass through each other.
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    // The nearest hit.
    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastMask);
    static bool raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastMask);
    // Every collider along the ray, one hit each: farthest first, nearest last.
    static std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastMask);
    // The same into a caller's list (cleared first); returns the count.
    static int raycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                          float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastMask);
};

}  // namespace hunt
