#pragma once
#include <cstdint>

namespace hunt {

// Layers are 0..31; a layer mask is a 32-bit set with bit n for layer n.
constexpr int kLayerCount = 32;
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
// Queries that name no mask see every layer except the ignore-raycast layer.
constexpr uint32_t kDefaultRaycastMask = kAllLayers & ~(1u << kIgnoreRaycastLayer);

constexpr uint32_t layerBit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }

}  // namespace hunt
