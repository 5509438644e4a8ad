#pragma once
#include "engine/math/Vector3.h"

namespace hunt {

// Boxes, spheres and capsules as Bullet's ray test sees them: a core box about the shape's own
// origin (a capsule's core is its axis, a sphere's a point; their other half sizes are 0) grown by
// the margin in every direction, so a box's edges and corners are rounded by its margin.
struct RoundedBox {
    Vector3 core;  // half sizes of the core
    float margin = 0;
};

enum class RayAnswer { Miss, Hit, Unsure };

// The ray from `from` to `to`, both in the shape's frame, against the rounded box the way Bullet's
// GJK ray cast goes: it steps along the ray by the distance to the shape over the speed toward
// it until it is within a millimetre, so it reports a hit a hair before the surface, and the
// same for a ray passing within that millimetre. Answers Hit with the fraction along the ray and
// the unit normal in the shape's frame; Unsure wherever rounding could tip one of the cast's own
// decisions the other way (the ray starting on the core, nearly grazing, ending at the surface,
// or running out of steps): the caller then asks Bullet. `slack` is how far Bullet's distances may
// stray from these by rounding, in metres (see roundingSlack).
RayAnswer castRoundedBox(const RoundedBox& box, Vector3 from, Vector3 to, float slack, float& fraction,
                         Vector3& normal);

// The slack for a ray cast among world coordinates up to `largest` in size.
inline float roundingSlack(float largest) { return 1e-4f + 2.5e-7f * largest; }

}  // namespace hunt
