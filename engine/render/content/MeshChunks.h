#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/content/GridLod.h"

namespace hunt {

// A run of a large mesh's triangles that lie close together, culled and ordered on its own.
// A grid mesh's chunk carries coarser index runs for when it is far away.
struct MeshChunk {
    struct Run {
        int32_t first = 0, count = 0;
    };
    int32_t firstIndex = 0, indexCount = 0;
    // A grid chunk's levels (all zero for other meshes). At each level the chunk is one run,
    // levelFirst/levelCount, with its sides at the level's own step. With a side on a finer
    // neighbour it is drawn as its inner run and a run for each side at that side's step, the
    // four sides at the level's own step following the inner run in the buffer.
    std::array<int32_t, GridLod::kLevels> levelFirst{}, levelCount{};
    std::array<Run, GridLod::kLevels> inner{};
    std::array<int8_t, GridLod::kLevels> levelTaken{};  // as GridLod::Chunk::taken
    std::array<std::array<std::array<Run, GridLod::kLevels>, GridLod::kSides>, GridLod::kLevels> sides{};
    std::array<int32_t, GridLod::kSides> neighbours{-1, -1, -1, -1};  // chunk indices across each side
    Vector3 centre;  // local bounding sphere
    float radius = 0;
};

namespace MeshChunks {

// Meshes with more triangles than this (the terrain) are split into chunks, so the parts behind
// or beside the camera cost no vertex work, and the ground near the camera is drawn before the
// ground far away.
constexpr size_t kChunkTriangles = 2048;
// A grid's chunks are about this many quads a side (512 triangles at full detail): small enough
// that a chunk's level follows its nearest point closely and the ground off to the side is culled.
constexpr int kGridChunkQuads = 16;

// Cuts a mesh into chunks, reordering `indices` so each chunk's triangles (and, for a grid, each
// of its levels) are one run. A grid of `columns` (as GridLod::detectColumns finds; 0 for other
// meshes) is cut along its rows with GridLod's coarser levels; other meshes into a grid of cells
// over their two widest axes. Empty, with `indices` untouched, for a mesh small enough to draw
// whole.
std::vector<MeshChunk> cut(const std::vector<Vector3>& positions, int columns, std::vector<uint32_t>& indices);

}  // namespace MeshChunks

}  // namespace hunt
