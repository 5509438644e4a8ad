/*
 * Builds simple solids and flat shapes as indexed triangle meshes. Round shapes are made by lathe,
 * which sweeps a profile about the Y axis, with disc closing flat ends; the others place their
 * corners directly. The builders add triangles without regard to winding and finish with
 * orientToNormals, so the vertex normals decide which way a face points and must be right before
 * that call. shared keeps one default-sized mesh per primitive behind a lock.
 */
#include "engine/render/content/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace hunt {
namespace {

constexpr float kPi = 3.14159265358979f;

uint32_t addVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Corners must run in order round the rim, as the quad is split along the diagonal from a to c.
void addQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// Rows of a lathe: each row is a ring at height y with radius r and the normal (nr, ny) in the
// radial plane. Consecutive rows are joined; rows with radius 0 become pole fans.
struct LatheRow {
    float y, r, nr, ny, v;
};

// Each ring has segments + 1 vertices: the last repeats the first one's place but carries u = 1
// instead of 0, so the texture does not run backwards across the closing strip. Rows are expected
// in order along the profile, since only neighbouring rows are joined.
void lathe(Mesh& m, const std::vector<LatheRow>& rows, int segments) {
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    int stride = segments + 1;
    for (const LatheRow& row : rows)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * s / segments;
            float ca = std::cos(a), sa = std::sin(a);
            addVertex(m, {row.r * ca, row.y, row.r * sa}, Vector3(row.nr * ca, row.ny, row.nr * sa).normalized(),
                      {float(s) / segments, row.v});
        }
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            // With 24 segments the stride is 25, so i = 1, s = 3 gives offsets 28 and 29 on this
            // ring and 53 and 54 on the next.
            uint32_t a = first + uint32_t(i * stride + s), b = a + 1;
            uint32_t c = a + stride, d = c + 1;
            // The test is for exactly 0, so callers must set a pole's radius rather than rely on a
            // sine coming out as zero. At a pole one edge of the quad has no length, so a single
            // triangle is enough.
            bool topPole = rows[i].r == 0, bottomPole = rows[i + 1].r == 0;
            if (topPole && bottomPole) continue;
            if (topPole)
                addTriangle(m, a, c, d);
            else if (bottomPole)
                addTriangle(m, a, c, b);
            else
                addQuad(m, a, c, d, b);
        }
}

// The cap has its own vertices, so its flat normal is not shared with the side wall and the rim
// stays a hard edge. Its uvs follow position instead of wrapping round, so no seam vertex is
// needed and the modulo joins the last triangle to the first rim vertex.
void disc(Mesh& m, float y, float radius, int segments, bool up) {
    Vector3 n = up ? Vector3::up() : Vector3::down();
    uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s < segments; ++s) {
        float a = 2 * kPi * s / segments;
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        addTriangle(m, centre, first + s, first + (s + 1) % segments);
}

}  // namespace

// Compares the cross product of two edges with the sum of the corner normals and swaps two indices
// if they oppose. Vertices are untouched, and running it again changes nothing. A triangle without
// area gives a dot product of 0 and is left as it is. The mesh is skipped if normals and positions
// differ in number.
void MeshFactory::orientToNormals(Mesh& m) {
    if (m.normals.size() != m.positions.size()) return;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vector3 face = Vector3::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (Vector3::dot(face, n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    m.markChanged();
}

Mesh MeshFactory::box(Vector3 size) {
    Mesh m;
    Vector3 h = size * 0.5f;
    // normal, then two in-plane axes
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::left(), Vector3::back(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()},
        {Vector3::down(), Vector3::right(), Vector3::back()},
        {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::back(), Vector3::right(), Vector3::up()},
    }};
    // Each face gets four vertices of its own, 24 in all, to keep normals flat and uvs whole. For
    // size (2, 4, 6) the upper face is centred at (0, 2, 0) with corners at x = ±1 and z = ±3.
    for (const auto& f : faces) {
        Vector3 n = f[0], u = f[1], v = f[2];
        Vector3 c = Vector3::scale(n, h);
        Vector3 du = Vector3::scale(u, h), dv = Vector3::scale(v, h);
        uint32_t a = addVertex(m, c - du - dv, n, {0, 0});
        uint32_t b = addVertex(m, c + du - dv, n, {1, 0});
        uint32_t cc = addVertex(m, c + du + dv, n, {1, 1});
        uint32_t d = addVertex(m, c - du + dv, n, {0, 1});
        addQuad(m, a, b, cc, d);
    }
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both rows would be poles, and lathe would join nothing.
    rings = std::max(rings, 2);
    std::vector<LatheRow> rows;
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * r / rings;
        // sin(kPi) in floats is not exactly 0, so the pole rows are forced to 0 for lathe to
        // recognise them.
        float sr = (r == 0 || r == rings) ? 0.f : std::sin(theta);
        float cr = std::cos(theta);
        rows.push_back({radius * cr, radius * sr, sr, cr, 1.f - float(r) / rings});
    }
    Mesh m;
    lathe(m, rows, segments);
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    int half = std::max(rings / 2, 1);
    // Half the length of the straight part. When height is under twice the radius this is 0 and
    // the result is a sphere of that radius, taller than asked.
    float c = std::max(height * 0.5f - radius, 0.f);
    std::vector<LatheRow> rows;
    float total = 2 * (radius + c);
    auto addRow = [&](float theta, float offset) {
        bool pole = theta <= 0 || theta >= kPi;
        float sr = pole ? 0.f : std::sin(theta), cr = std::cos(theta);
        float y = radius * cr + offset;
        // v follows height, not distance along the surface: with the defaults c is 0.5 and total
        // 2, so the upper hemisphere's rim at y = 0.5 gets 0.75.
        rows.push_back({y, radius * sr, sr, cr, (y + radius + c) / total});
    };
    for (int i = 0; i <= half; ++i) addRow(kPi * 0.5f * i / half, c);
    // The equator row is added a second time with the lower offset; the band lathe makes between
    // the two copies is the straight wall.
    for (int i = half; i <= 2 * half; ++i) addRow(kPi * 0.5f * i / half, -c);
    Mesh m;
    lathe(m, rows, segments);
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Mesh m;
    lathe(m, {{h, radius, 1, 0, 1}, {-h, radius, 1, 0, 0}}, segments);
    disc(m, h, radius, segments, true);
    disc(m, -h, radius, segments, false);
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    // Side normal of a cone: perpendicular to the slant line.
    float len = std::sqrt(height * height + radius * radius);
    // The slant runs along (radius, -height), and its dot product with (height, radius) is 0. The
    // defaults give about (0.894, 0.447). The apex row uses this too, so each copy of the tip is
    // lit like its own side.
    float nr = height / len, ny = radius / len;
    Mesh m;
    lathe(m, {{h, 0, nr, ny, 1}, {-h, radius, nr, ny, 0}}, segments);
    disc(m, -h, radius, segments, false);
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::plane(float width, float depth, int subdivisions) {
    int n = std::max(subdivisions, 1);
    Mesh m;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = float(x) / n, v = float(z) / n;
            addVertex(m, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows are n + 1 vertices apart: for n = 10, x = 3, z = 2 the corners are 25, 26, 37
            // and 36.
            uint32_t a = z * (n + 1) + x;
            addQuad(m, a, a + 1, a + n + 2, a + n + 1);
        }
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::quad(float width, float height) {
    Mesh m;
    float w = width * 0.5f, h = height * 0.5f;
    uint32_t a = addVertex(m, {-w, -h, 0}, Vector3::back(), {0, 0});
    uint32_t b = addVertex(m, {w, -h, 0}, Vector3::back(), {1, 0});
    uint32_t c = addVertex(m, {w, h, 0}, Vector3::back(), {1, 1});
    uint32_t d = addVertex(m, {-w, h, 0}, Vector3::back(), {0, 1});
    // In this order the corners wind towards +Z, against their normals, so orientToNormals turns
    // both triangles round.
    addQuad(m, a, b, c, d);
    orientToNormals(m);
    return m;
}

Mesh MeshFactory::create(Primitive p) {
    switch (p) {
        case Primitive::Box: return box();
        case Primitive::Sphere: return sphere();
        case Primitive::Capsule: return capsule();
        case Primitive::Cylinder: return cylinder();
        case Primitive::Cone: return cone();
        case Primitive::Plane: return plane();
        case Primitive::Quad: return quad();
    }
    return box();
}

std::shared_ptr<const Mesh> MeshFactory::shared(Primitive p) {
    static std::mutex mutex;
    // Indexed by the enum's value, so a new primitive needs a larger array as well as a case in
    // create.
    static std::array<std::shared_ptr<const Mesh>, 7> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[static_cast<size_t>(p)];
    // Built on first request while the lock is held, so threads asking together get the same mesh.
    if (!slot) slot = std::make_shared<const Mesh>(create(p));
    return slot;
}

}  // namespace hunt
