#pragma once
#include "engine/physics/Collider.h"

namespace hunt {

// A box of `size` around `center`, both in the object's local space.
class BoxCollider : public Collider {
    HUNT_COMPONENT(BoxCollider)
public:
    Vector3 size{1, 1, 1};
    static void describe(TypeBuilder<BoxCollider>& t);

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;
};

}  // namespace hunt
