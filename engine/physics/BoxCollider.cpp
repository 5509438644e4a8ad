/*
 * Supplies what Collider needs to know about a box: its shape at a given scale, and the numbers
 * whose change calls for a new shape.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace hunt {

namespace {
Vector3 absOf(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.inherit<Collider>().field("size", &BoxCollider::size);
}

ShapeDesc BoxCollider::makeShape(Vector3 scale) const {
    const Vector3 s = absOf(scale);
    // Size takes the scale without its sign, the centre with it, so mirroring moves the box but
    // never turns it inside out: size 2 and centre 1 at scale -3 give half extent 3 and centre -3.
    return ShapeDesc::box(Vector3::scale(absOf(size), s) * 0.5f, Vector3::scale(center, scale));
}

void BoxCollider::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {size.x, size.y, size.z, center.x, center.y, center.z});
}

}  // namespace hunt
