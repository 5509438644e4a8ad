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
//
// Alpha-tested items with a texture (trees, bushes) are merged per mesh as well, and each merged
// item gets a far look: every member as an Impostor of `impostorHeight` pixels (one picture for
// each mesh and material), drawn once one world unit spans fewer pixels than a picture gives it.
class StaticBatch {
public:
    static constexpr int kImpostorHeight = 256;

    static std::vector<DrawItem> build(const std::vector<DrawItem>& items, float cellSize = 0,
                                       size_t maxVertices = 1u << 20, int impostorHeight = kImpostorHeight);
};

}  // namespace hunt
