#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

// Coarser versions of a mesh for when it is drawn small, over the same vertices: each level is
// an index list about half the size of the one before, with the furthest any of its surface lies
// from the full mesh's, in the mesh's own units. The renderer takes the coarsest level whose
// error stays under a pixel on screen, so a brush or a rock across the valley costs a few dozen
// triangles rather than hundreds, and looks the same.
struct MeshLodLevel {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float error = 0;
};

namespace MeshLod {

// Meshes with fewer triangles get no levels: there is nothing worth saving.
constexpr size_t kMinTriangles = 256;
constexpr int kMaxLevels = 3;

// Builds the levels of the mesh `indices` describes over `positions` and appends their index
// lists to `indices`; the full list stays first. Open edges (the seams where texture
// coordinates or normals split a vertex) are kept where they are, so a level never opens a
// crack. Stops early when a level would save little or stray too far.
std::vector<MeshLodLevel> build(const std::vector<Vector3>& positions, std::vector<uint32_t>& indices);

// The level to draw (0 the full mesh, k the k-th of `levels`) when one unit of the mesh spans
// `pixelsPerUnit` pixels on screen: the coarsest whose error is under `maxPixels`.
int levelFor(const std::vector<MeshLodLevel>& levels, float pixelsPerUnit, float maxPixels = 0.75f);

}  // namespace MeshLod
}  // namespace hunt
