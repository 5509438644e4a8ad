/*
 * Folds bytes into 64 bits, eight at a time, and chains format, settings, vertices and indices by
 * seeding each hash with the one before.
 */
#include "engine/nav/NavHash.h"

#include <cstring>

namespace hunt {

namespace {

constexpr uint64_t kPrime = 0x100000001b3ull;
constexpr uint32_t kFormat = 2;  // bump when the bake itself changes (2: a coarser detail mesh)

inline uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

}  // namespace

uint64_t NavHash::ofBytes(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = 0xcbf29ce484222325ull ^ mix(seed + size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ mix(w)) * kPrime;
    }
    // The last 0 to 7 bytes are padded with zeros and mixed with their count: 20 bytes make two
    // words and a tail of 4.
    uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, p + i, size - i);
    h = (h ^ mix(tail ^ (size - i))) * kPrime;
    return mix(h);
}

uint64_t NavHash::of(const NavGeometry& g, const NavBakeSettings& s) {
    // A setting that affects the bake must be in this list, or a cache file baked with another
    // value would still match.
    const float settings[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope,
                              s.cellSize,    s.cellHeight,  s.minRegionSize};
    uint64_t h = ofBytes(&kFormat, sizeof kFormat);
    h = ofBytes(settings, sizeof settings, h);
    h = ofBytes(g.vertices.data(), g.vertices.size() * sizeof(Vector3), h);
    h = ofBytes(g.indices.data(), g.indices.size() * sizeof(uint32_t), h);
    return h;
}

}  // namespace hunt
