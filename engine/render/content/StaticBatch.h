#pragma once
#include <cstddef>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace hunt {

// Merges static scenery into few large meshes: items that share a layer and a material (all but
// its colour, which is baked into the vertex colours) are transformed into world space and
// appended together. Transparent items pass through unchanged, since they are sorted per frame.
// With a positive cellSize, items are also grouped by the X/Z grid cell of their position so
// that view culling still throws away what is behind the camera.
class StaticBatch {
public:
    static std::vector<DrawItem> build(const std::vector<DrawItem>& items, float cellSize = 0,
                                       size_t maxVertices = 1u << 20);
};

}  // namespace hunt
