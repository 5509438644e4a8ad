#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

// Coarser index lists for a regular grid mesh (the terrain: `columns` x `columns` vertices in
// rows, two triangles a quad), cut into square chunks that are drawn at their own step.
//
// Level k of a chunk joins every (1 << k)-th vertex. Each side of a chunk is drawn at the step
// of the finer of the two chunks it joins (`sideLevel`), so two chunks meet on the same vertices
// and any mix of levels keeps the ground closed. A chunk whose sides all keep its own step is
// plain quads; one with a finer side draws its border quads as fans from their centre vertex,
// each side's edges at that side's step.
class GridLod {
public:
    static constexpr int kLevels = 3;  // steps 1, 2 and 4
    static constexpr int kSides = 4;   // low z, high x, high z, low x

    struct Level {
        // The chunk with every side at this level's own step.
        std::vector<uint32_t> whole;
        // With a side at a finer step: every triangle but those on the chunk's border edges
        // (empty for level 0, which has no finer step).
        std::vector<uint32_t> inner;
        // [side][j]: the triangles on that border edge with its vertices at level j's step, for
        // every j up to this level (empty above it, and for level 0).
        std::array<std::array<std::vector<uint32_t>, kLevels>, kSides> sides;
    };

    struct Chunk {
        std::array<Level, kLevels> levels;
        // The level each asked level is built at: a level the chunk's size cannot take is
        // the level before it.
        std::array<int, kLevels> taken{};
        // The chunks across each side, as indices into build's answer; -1 at the grid's edge.
        std::array<int, kSides> neighbours{-1, -1, -1, -1};
        Vector3 boundsMin, boundsMax;

        // The chunk's triangles at `level`, each side at the level given for it (which is
        // that side's `sideLevel`: no coarser than the level taken).
        std::vector<uint32_t> indices(int level, const std::array<int, kSides>& sideLevels) const;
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

    // The level a side is drawn at, from the levels its two chunks are taken at (-1: no chunk
    // across it): the finer of the two.
    static int sideLevel(int taken, int neighbourTaken) {
        return neighbourTaken >= 0 && neighbourTaken < taken ? neighbourTaken : taken;
    }
};

}  // namespace hunt
