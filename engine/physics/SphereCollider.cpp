/*
 * Builds a sphere shape from the radius, centre and object scale, and puts the unscaled fields in
 * the shape key.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {
Vector3 absOf(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.inherit<Collider>().field("radius", &SphereCollider::radius);
}

ShapeDesc SphereCollider::makeShape(Vector3 scale) const {
    const Vector3 s = absOf(scale);
    // Scale (1, -3, 2) turns radius 0.5 into 1.5, while the centre keeps the scale's sign and is
    // mirrored in Y.
    return ShapeDesc::sphere(std::fabs(radius) * std::max({s.x, s.y, s.z}), Vector3::scale(center, scale));
}

void SphereCollider::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {radius, center.x, center.y, center.z});
}

}  // namespace hunt
