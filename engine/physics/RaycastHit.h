#pragma once
#include "engine/math/Vector3.h"

namespace hunt {

class Collider;
class Rigidbody;
class Transform;

// One hit of a game ray query. The pointers are valid until objects are next destroyed (the end
// of the frame): keep a Ref to hold on to them longer. `transform` is the Rigidbody's when the
// collider has one, else the collider's own.
struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

}  // namespace hunt
