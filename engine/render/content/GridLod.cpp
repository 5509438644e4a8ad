#include "engine/render/content/GridLod.h"

#include <algorithm>
#include <cmath>

namespace hunt {
namespace {

struct ChunkBuilder {
    int columns;
    bool flipped;
    int x0, z0, x1, z1;  // the chunk's quads span vertices x0..x1, z0..z1
    std::vector<uint32_t>* out = nullptr;

    uint32_t at(int x, int z) const { return static_cast<uint32_t>(z * columns + x); }
    // Triangles are given in the winding of the grid's (x,z) (x,z+1) (x+1,z+1) triangle.
    void emit(uint32_t p, uint32_t q, uint32_t r) const {
        if (flipped) std::swap(q, r);
        out->insert(out->end(), {p, q, r});
    }
    void quad(int x, int z, int s) const {
        emit(at(x, z), at(x, z + s), at(x + s, z + s));
        emit(at(x, z), at(x + s, z + s), at(x + s, z));
    }
    // A quad on the chunk's border: a fan from its centre over every vertex of its border sides.
    void borderQuad(int x, int z, int s) const {
        std::vector<uint32_t> ring;  // counter-clockwise in x/z
        auto side = [&](int ax, int az, int dx, int dz, bool fine) {
            const int step = fine ? 1 : s;
            for (int i = 0; i < s; i += step) ring.push_back(at(ax + dx * i, az + dz * i));
        };
        side(x, z, 1, 0, z == z0);
        side(x + s, z, 0, 1, x + s == x1);
        side(x + s, z + s, -1, 0, z + s == z1);
        side(x, z + s, 0, -1, x == x0);
        const uint32_t centre = at(x + s / 2, z + s / 2);
        for (size_t i = 0; i < ring.size(); ++i) emit(centre, ring[(i + 1) % ring.size()], ring[i]);
    }
    void level(int s) const {
        for (int z = z0; z < z1; z += s)
            for (int x = x0; x < x1; x += s) {
                const bool border = x == x0 || z == z0 || x + s == x1 || z + s == z1;
                if (s == 1 || !border)
                    quad(x, z, s);
                else
                    borderQuad(x, z, s);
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

std::vector<GridLod::Chunk> GridLod::build(const std::vector<Vector3>& positions, int columns,
                                           const std::vector<uint32_t>& indices, int chunkQuads) {
    std::vector<Chunk> chunks;
    const int quads = columns - 1;
    if (quads < 1 || positions.size() != size_t(columns) * size_t(columns) || indices.size() < 3)
        return chunks;
    const bool flipped = indices[1] != uint32_t(columns);
    const int side = chunkSide(quads, chunkQuads);
    for (int z0 = 0; z0 < quads; z0 += side)
        for (int x0 = 0; x0 < quads; x0 += side) {
            ChunkBuilder b{columns, flipped, x0, z0, std::min(x0 + side, quads), std::min(z0 + side, quads)};
            Chunk ch;
            for (int k = 0; k < kLevels; ++k) {
                const int s = 1 << k;
                if ((b.x1 - b.x0) % s || (b.z1 - b.z0) % s) {
                    ch.levels[k] = ch.levels[k - 1];
                    continue;
                }
                b.out = &ch.levels[k];
                b.level(s);
            }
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
