#pragma once
#include <cstdint>

namespace hunt {

// How addForce / addTorque read their vector: Force (newtons, over the next step), Acceleration
// (ignores mass, over the next step), Impulse (newton-seconds, at once), VelocityChange (ignores
// mass, at once).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a dynamic body may not move along or turn about; combine with |.
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

}  // namespace hunt
