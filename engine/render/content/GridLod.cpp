#include "engine/render/content/GridLod.h"

#include <algorithm>
#include <cmath>

namespace hunt {
namespace {

struct ChunkBuilder {
    int columns;
    bool flipped;
    int x0, z0, x1, z1;  // the chunk's quads span vertices x0..x1, z0..z1

    uint32_t at(int x, int z) const { return static_cast<uint32_t>(z * columns + x); }
    // Triangles are given in the winding of the grid's (x,z) (x,z+1) (x+1,z+1) triangle.
    void emit(std::vector<uint32_t>& out, uint32_t p, uint32_t q, uint32_t r) const {
        if (flipped) std::swap(q, r);
        out.insert(out.end(), {p, q, r});
    }
    void quad(std::vector<uint32_t>& out, int x, int z, int s) const {
        emit(out, at(x, z), at(x, z + s), at(x + s, z + s));
        emit(out, at(x, z), at(x + s, z + s), at(x + s, z));
    }
    // The chunk side an edge of a border quad lies on, or -1 for an edge inside the chunk. Edges
    // go counter-clockwise in x/z: low z, high x, high z, low x, as GridLod's sides.
    int sideOf(int edge, int x, int z, int s) const {
        const bool on[GridLod::kSides] = {z == z0, x + s == x1, z + s == z1, x == x0};
        return on[edge] ? edge : -1;
    }
    // A border quad of step s: a fan from its centre over each of its four edges, an edge on the
    // chunk's border once for every finer step, an inner edge once at s.
    void borderQuad(GridLod::Level& out, int x, int z, int s, int k) const {
        const uint32_t centre = at(x + s / 2, z + s / 2);
        const int startX[4] = {x, x + s, x + s, x}, startZ[4] = {z, z, z + s, z + s};
        const int dirX[4] = {1, 0, -1, 0}, dirZ[4] = {0, 1, 0, -1};
        for (int e = 0; e < 4; ++e) {
            auto fan = [&](std::vector<uint32_t>& into, int step) {
                for (int i = 0; i < s; i += step)
                    emit(into, centre, at(startX[e] + dirX[e] * (i + step), startZ[e] + dirZ[e] * (i + step)),
                         at(startX[e] + dirX[e] * i, startZ[e] + dirZ[e] * i));
            };
            const int side = sideOf(e, x, z, s);
            if (side < 0) {
                fan(out.inner, s);
                continue;
            }
            for (int j = 0; j <= k; ++j) fan(out.sides[side][j], 1 << j);
        }
    }
    // Level k of the chunk.
    void level(GridLod::Level& out, int k) const {
        const int s = 1 << k;
        for (int z = z0; z < z1; z += s)
            for (int x = x0; x < x1; x += s) {
                quad(out.whole, x, z, s);
                if (s == 1) continue;  // the finest level has no finer side to meet
                const bool border = x == x0 || z == z0 || x + s == x1 || z + s == z1;
                if (border)
                    borderQuad(out, x, z, s, k);
                else
                    quad(out.inner, x, z, s);
            }
    }
};

// The side of a chunk in quads: a multiple of 4 (so every level fits) no larger than asked,
// preferring one that divides the grid evenly.
int chunkSide(int quads, int asked) {
    const int most = std::max(4, asked - asked % 4);
    if (quads <= most) return quads;
    for (int l = most; l >= 4; l -= 4)
        if (quads % l == 0) return l;
    return most;
}

}  // namespace

int GridLod::detectColumns(size_t vertexCount, const std::vector<uint32_t>& indices) {
    const int n = static_cast<int>(std::lround(std::sqrt(double(vertexCount))));
    if (n < 2 || size_t(n) * size_t(n) != vertexCount) return 0;
    if (indices.size() != size_t(n - 1) * size_t(n - 1) * 6) return 0;
    const bool flipped = indices[1] != uint32_t(n);
    size_t i = 0;
    for (int z = 0; z < n - 1; ++z)
        for (int x = 0; x < n - 1; ++x, i += 6) {
            const uint32_t a = z * n + x, b = a + 1, c = a + n, d = c + 1;
            const uint32_t want[6] = {a, flipped ? d : c, flipped ? c : d, a, flipped ? b : d, flipped ? d : b};
            if (!std::equal(want, want + 6, indices.begin() + static_cast<long>(i))) return 0;
        }
    return n;
}

std::vector<uint32_t> GridLod::Chunk::indices(int level, const std::array<int, kSides>& sideLevels) const {
    const Level& l = levels[level];
    if (std::all_of(sideLevels.begin(), sideLevels.end(), [&](int j) { return j >= taken[level]; })) return l.whole;
    std::vector<uint32_t> out = l.inner;
    for (int k = 0; k < kSides; ++k) {
        const std::vector<uint32_t>& side = l.sides[k][std::clamp(sideLevels[k], 0, taken[level])];
        out.insert(out.end(), side.begin(), side.end());
    }
    return out;
}

std::vector<GridLod::Chunk> GridLod::build(const std::vector<Vector3>& positions, int columns,
                                           const std::vector<uint32_t>& indices, int chunkQuads) {
    std::vector<Chunk> chunks;
    const int quads = columns - 1;
    if (quads < 1 || positions.size() != size_t(columns) * size_t(columns) || indices.size() < 3)
        return chunks;
    const bool flipped = indices[1] != uint32_t(columns);
    const int side = chunkSide(quads, chunkQuads);
    const int across = (quads + side - 1) / side;
    for (int z0 = 0; z0 < quads; z0 += side)
        for (int x0 = 0; x0 < quads; x0 += side) {
            ChunkBuilder b{columns, flipped, x0, z0, std::min(x0 + side, quads), std::min(z0 + side, quads)};
            Chunk ch;
            for (int k = 0; k < kLevels; ++k) {
                const int s = 1 << k;
                if ((b.x1 - b.x0) % s || (b.z1 - b.z0) % s) {
                    ch.levels[k] = ch.levels[k - 1];
                    ch.taken[k] = ch.taken[k - 1];
                    continue;
                }
                b.level(ch.levels[k], k);
                ch.taken[k] = k;
            }
            const int cx = x0 / side, cz = z0 / side;
            const int here = cz * across + cx;
            ch.neighbours = {cz > 0 ? here - across : -1, cx + 1 < across ? here + 1 : -1,
                             cz + 1 < across ? here + across : -1, cx > 0 ? here - 1 : -1};
            ch.boundsMin = ch.boundsMax = positions[b.at(b.x0, b.z0)];
            for (int z = b.z0; z <= b.z1; ++z)
                for (int x = b.x0; x <= b.x1; ++x) {
                    const Vector3 p = positions[b.at(x, z)];
                    ch.boundsMin = {std::min(ch.boundsMin.x, p.x), std::min(ch.boundsMin.y, p.y),
                                    std::min(ch.boundsMin.z, p.z)};
                    ch.boundsMax = {std::max(ch.boundsMax.x, p.x), std::max(ch.boundsMax.y, p.y),
                                    std::max(ch.boundsMax.z, p.z)};
                }
            chunks.push_back(std::move(ch));
        }
    return chunks;
}

int GridLod::levelFor(float distance, float cellSize) {
    const float cells = cellSize > 0 ? distance / cellSize : 0;
    // Chosen on the demo valley: from these distances on the coarser ground is not told apart.
    if (cells >= 25) return 2;
    if (cells >= 12) return 1;
    return 0;
}

}  // namespace hunt
