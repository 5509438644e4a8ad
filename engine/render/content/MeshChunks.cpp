/*
 * Splits a large mesh's index list into runs that can be culled separately, rewriting the list in
 * run order while leaving the vertices alone. Small meshes stay whole, grids go through chunkGrid,
 * which lays out the detail levels GridLod makes, and the rest go through chunkTriangles, which
 * bins triangles by centroid. Both paths take what they need from the old indices before clearing
 * the list, then record offsets into it as they refill it.
 */
#include "engine/render/content/MeshChunks.h"

#include <algorithm>
#include <cmath>

namespace hunt::MeshChunks {
namespace {

Vector3 vmin(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 vmax(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Triangles into a grid of cells over the mesh's two widest axes.
std::vector<MeshChunk> chunkTriangles(const std::vector<Vector3>& positions, std::vector<uint32_t>& idx) {
    const size_t triangles = idx.size() / 3;
    // Reading idx[0] needs a non-empty list, which the triangle threshold in cut ensures. The
    // bounds cover only vertices the triangles use, so unused positions do not stretch the grid.
    Vector3 lo = positions[idx[0]], hi = lo;
    for (uint32_t i : idx) {
        lo = vmin(lo, positions[i]);
        hi = vmax(hi, positions[i]);
    }
    const Vector3 size = hi - lo;
    const float extent[3] = {size.x, size.y, size.z};
    int a = 0, b = 1;  // the two widest axes
    // Extents (2, 10, 30) move a to 1 and set b to 2, while (2, 10, 5) replace only a, giving axes
    // 2 and 1.
    if (extent[2] > extent[a] && extent[2] >= extent[b]) {
        if (extent[b] > extent[a]) a = b;
        b = 2;
    } else if (extent[2] > extent[a]) {
        a = 2;
    } else if (extent[2] > extent[b]) {
        b = 2;
    }
    // Aims for about kChunkTriangles a cell if triangles are spread evenly: 5000 give sqrt(2.44) =
    // 1.56, so n = 2 and four cells. The cap of 8 allows at most 64 chunks, so cells of very large
    // meshes can exceed that figure.
    const int n = std::min(8, static_cast<int>(std::ceil(std::sqrt(double(triangles) / kChunkTriangles))));
    auto axis = [](Vector3 v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); };
    auto cellOf = [&](size_t t) {
        Vector3 c = (positions[idx[t * 3]] + positions[idx[t * 3 + 1]] + positions[idx[t * 3 + 2]]) / 3.f;
        auto cell = [&](int k) {
            float span = axis(size, k);
            // A centroid on the far edge gives n, which the clamp brings back to n - 1. A flat
            // axis has no span to divide by, so it uses cell 0.
            int i = span > 0 ? static_cast<int>((axis(c, k) - axis(lo, k)) / span * n) : 0;
            return std::clamp(i, 0, n - 1);
        };
        return cell(a) * n + cell(b);
    };
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(n * n));
    for (size_t t = 0; t < triangles; ++t) {
        auto& cell = cells[static_cast<size_t>(cellOf(t))];
        cell.insert(cell.end(), {idx[t * 3], idx[t * 3 + 1], idx[t * 3 + 2]});
    }
    std::vector<MeshChunk> chunks;
    idx.clear();
    for (const auto& cell : cells) {
        if (cell.empty()) continue;
        // Bounds come from the cell's vertices, not its grid square, since a triangle binned by
        // centroid can reach over the edge.
        Vector3 clo = positions[cell[0]], chi = clo;
        for (uint32_t i : cell) {
            clo = vmin(clo, positions[i]);
            chi = vmax(chi, positions[i]);
        }
        MeshChunk ch;
        ch.firstIndex = static_cast<int32_t>(idx.size());
        ch.indexCount = static_cast<int32_t>(cell.size());
        ch.centre = (clo + chi) * 0.5f;
        ch.radius = ((chi - clo) * 0.5f).magnitude();
        chunks.push_back(ch);
        idx.insert(idx.end(), cell.begin(), cell.end());
    }
    return chunks;
}

// A grid mesh (the terrain) is chunked along its rows with the coarser levels of GridLod, so
// far ground costs a fraction of its vertices and triangles.
std::vector<MeshChunk> chunkGrid(const std::vector<Vector3>& positions, int columns,
                                 std::vector<uint32_t>& idx) {
    std::vector<GridLod::Chunk> grid = GridLod::build(positions, columns, idx, kGridChunkQuads);
    std::vector<MeshChunk> chunks;
    idx.clear();
    for (const GridLod::Chunk& g : grid) {
        MeshChunk ch;
        auto append = [&idx](const std::vector<uint32_t>& run) {
            const MeshChunk::Run r{static_cast<int32_t>(idx.size()), static_cast<int32_t>(run.size())};
            idx.insert(idx.end(), run.begin(), run.end());
            return r;
        };
        for (int k = 0; k < GridLod::kLevels; ++k) {
            const GridLod::Level& l = g.levels[k];
            const int taken = g.taken[k];
            ch.levelTaken[k] = static_cast<int8_t>(taken);
            const MeshChunk::Run whole = append(l.whole);
            ch.levelFirst[k] = whole.first;
            ch.levelCount[k] = whole.count;
            ch.inner[k] = append(l.inner);
            // Sides at the level's own step go straight after inner, so the five runs are
            // contiguous. Finer steps follow, and entries above taken stay empty.
            for (int side = 0; side < GridLod::kSides; ++side) ch.sides[k][side][taken] = append(l.sides[side][taken]);
            for (int side = 0; side < GridLod::kSides; ++side)
                for (int j = 0; j < taken; ++j) ch.sides[k][side][j] = append(l.sides[side][j]);
        }
        // These numbers hold as indices into chunks because every grid chunk is pushed in order,
        // with none skipped.
        ch.neighbours = g.neighbours;
        ch.firstIndex = ch.levelFirst[0];
        ch.indexCount = ch.levelCount[0];
        ch.centre = (g.boundsMin + g.boundsMax) * 0.5f;
        ch.radius = ((g.boundsMax - g.boundsMin) * 0.5f).magnitude();
        chunks.push_back(ch);
    }
    return chunks;
}

}  // namespace

std::vector<MeshChunk> cut(const std::vector<Vector3>& positions, int columns, std::vector<uint32_t>& indices) {
    if (indices.size() / 3 <= kChunkTriangles) return {};
    return columns > 1 ? chunkGrid(positions, columns, indices) : chunkTriangles(positions, indices);
}

}  // namespace hunt::MeshChunks
