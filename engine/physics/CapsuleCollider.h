#pragma once
#include "engine/physics/Collider.h"

namespace hunt {

// A capsule along `direction` (0 = X, 1 = Y, 2 = Z): `height` end to end, caps included.
class CapsuleCollider : public Collider {
    HUNT_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    static void describe(TypeBuilder<CapsuleCollider>& t);

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;
};

}  // namespace hunt
