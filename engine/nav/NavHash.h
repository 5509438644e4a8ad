#pragma once
#include <cstdint>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"

namespace hunt {

// 64-bit hash of bake input: geometry and settings. Not cryptographic; it names cache files.
class NavHash {
public:
    static uint64_t of(const NavGeometry& geometry, const NavBakeSettings& settings);
    static uint64_t ofBytes(const void* data, size_t size, uint64_t seed = 0);
};

}  // namespace hunt
