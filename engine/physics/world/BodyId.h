#pragma once
#include <cstdint>

namespace hunt {

// Handle of a body in a PhysicsWorld: a slot index and the generation of that slot, so a handle
// of a removed body never reaches the body that later reuses the slot.
struct BodyId {
    uint32_t index = 0xffffffffu;
    uint32_t generation = 0;

    constexpr bool valid() const { return index != 0xffffffffu; }
    constexpr bool operator==(const BodyId&) const = default;
};

}  // namespace hunt
