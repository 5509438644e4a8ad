/*
 * Turns a noise height field into a coloured ground mesh. Terrain::generate takes the shared grid
 * for the settings, keeps that pointer beside its own copy of the grid, and walks the samples row
 * by row to emit one vertex for each. The index pass then joins neighbouring samples into
 * triangles and relies on that order: sample (x, z) is vertex z * n + x. Colours come from
 * colorAt, fed with heights rescaled to the grid's own lowest and highest values.
 */
#include "engine/render/content/Terrain.h"

#include <algorithm>

#include "engine/render/content/MeshFactory.h"

namespace hunt {

std::vector<TerrainColorBand> Terrain::defaultBands() {
    return {{0.0f, {0.76f, 0.70f, 0.50f}},
            {0.15f, {0.36f, 0.55f, 0.22f}},
            {0.45f, {0.20f, 0.38f, 0.15f}},
            {0.75f, {0.45f, 0.42f, 0.38f}},
            {0.95f, {0.95f, 0.95f, 0.97f}}};
}

// With the default bands, h = 0.3 lies between 0.15 and 0.45, so t is 0.5 and the colour is midway
// between the second and third. Outside the bands the end colours hold.
Color Terrain::colorAt(const std::vector<TerrainColorBand>& bands, float h) {
    if (bands.empty()) return Color::white();
    if (h <= bands.front().height01) return bands.front().color;
    for (size_t i = 1; i < bands.size(); ++i)
        if (h <= bands[i].height01) {
            const auto& a = bands[i - 1];
            const auto& b = bands[i];
            float span = b.height01 - a.height01;
            float t = span > 0 ? (h - a.height01) / span : 1.f;
            return a.color + (b.color - a.color) * t;
        }
    return bands.back().color;
}

Terrain Terrain::generate(const TerrainSettings& s) {
    Terrain t;
    t.source = HeightField::shared(s);
    t.grid = *t.source;
    const HeightGrid& g = t.grid;
    // The grid is read as square: the column count also serves as the row count.
    const int n = g.columns;

    std::vector<TerrainColorBand> bands = s.bands.empty() ? defaultBands() : s.bands;
    // A flat grid would give a range of 0; the small floor keeps the division by it finite, and
    // its vertices get relative height 0.
    float range = std::max(g.maxHeight - g.minHeight, 1e-6f);
    Mesh& m = t.mesh;
    m.positions.reserve(g.heights.size());
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float h = g.at(x, z);
            m.positions.push_back(g.origin + Vector3(x * g.cellSize, h, z * g.cellSize));
            // Central differences for the normal.
            float hl = g.at(std::max(x - 1, 0), z), hr = g.at(std::min(x + 1, n - 1), z);
            float hd = g.at(x, std::max(z - 1, 0)), hu = g.at(x, std::min(z + 1, n - 1));
            // On the border one neighbour is clamped to the sample itself, so the difference spans
            // one cell there instead of two.
            float dx = (hr - hl) / (g.cellSize * ((x > 0 && x < n - 1) ? 2 : 1));
            float dz = (hu - hd) / (g.cellSize * ((z > 0 && z < n - 1) ? 2 : 1));
            m.normals.push_back(Vector3(-dx, 1, -dz).normalized());
            m.uvs.push_back({float(x) / (n - 1), float(z) / (n - 1)});
            m.colors.push_back(colorAt(bands, (h - g.minHeight) / range));
        }
    m.indices.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z < n - 1; ++z)
        for (int x = 0; x < n - 1; ++x) {
            uint32_t a = z * n + x, b = a + 1, c = a + n, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    MeshFactory::orientToNormals(m);
    return t;
}

}  // namespace hunt
