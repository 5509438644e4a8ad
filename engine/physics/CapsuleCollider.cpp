/*
 * Supplies the capsule's shape and change key to Collider, reducing a scale that may differ per
 * axis to one radius and one height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {
Vector3 absOf(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

ShapeDesc CapsuleCollider::makeShape(Vector3 scale) const {
    const Vector3 s = absOf(scale);
    const int axis = std::clamp(direction, 0, 2);
    // A capsule's section stays round, so the larger of the two cross scales wins. Along Y with
    // radius 0.5, height 2 and scale (2, 3, 1), the radius becomes 1 and the height 6.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(radius) * across;
    // The height never drops below the two caps; a shorter capsule becomes a sphere.
    const float h = std::max(std::fabs(height) * s[axis], 2 * r);
    return ShapeDesc::capsule(r, h, axis, Vector3::scale(center, scale));
}

void CapsuleCollider::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {radius, height, float(direction), center.x, center.y, center.z});
}

}  // namespace hunt
