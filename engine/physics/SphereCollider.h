#pragma once
#include "engine/physics/Collider.h"

namespace hunt {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
    HUNT_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;
    static void describe(TypeBuilder<SphereCollider>& t);

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;
};

}  // namespace hunt
