#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/world/ShapeDesc.h"

namespace hunt {

enum class MotionType { Static, Kinematic, Dynamic };

// Everything a body is created with. Rigid-body fields only matter for dynamic bodies. A trigger
// never pushes or is pushed: it is placed by setPose like a static or kinematic body and reports
// what enters it. Triangle meshes and heightfields are always static.
struct BodyDesc {
    ShapeDesc shape;
    Vector3 position{};
    Quaternion rotation{};
    int layer = 0;
    MotionType motion = MotionType::Static;
    bool trigger = false;
    bool enabled = true;
    void* owner = nullptr;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    float friction = 0.6f;
    float restitution = 0.0f;
};

}  // namespace hunt
