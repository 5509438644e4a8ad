#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

// Coarser index lists for a regular grid mesh (the terrain: `columns` x `columns` vertices in
// rows, two triangles a quad), cut into square chunks that are drawn at their own step.
//
// Level k of a chunk joins every (1 << k)-th vertex. Along the chunk's own border every vertex
// is kept at every level (the border quads are fans from their centre vertex), so chunks at
// different levels meet without cracks and any mix of levels keeps the ground closed.
class GridLod {
public:
    static constexpr int kLevels = 3;  // steps 1, 2 and 4

    struct Chunk {
        // Indices of each level into the mesh's vertices; a level the chunk's size cannot
        // take repeats the level before it.
        std::array<std::vector<uint32_t>, kLevels> levels;
        Vector3 boundsMin, boundsMax;
    };

    // The grid size of a mesh laid out as a grid, or 0 when `indices` is not exactly the
    // two-triangles-a-quad pattern (either winding) over all of `vertexCount` vertices.
    static int detectColumns(size_t vertexCount, const std::vector<uint32_t>& indices);

    // Cuts the grid whose first triangles are `indices` (the winding follows them) into chunks
    // of about `chunkQuads` quads a side (rounded to a multiple of 4 that fits the grid well).
    static std::vector<Chunk> build(const std::vector<Vector3>& positions, int columns,
                                    const std::vector<uint32_t>& indices, int chunkQuads);

    // The level for a chunk whose nearest point is `distance` away, for a grid of `cellSize`.
    static int levelFor(float distance, float cellSize);
};

}  // namespace hunt
