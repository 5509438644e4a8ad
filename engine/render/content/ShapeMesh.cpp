/*
 * Builds meshes from 2D point lists whose x becomes the mesh's z. lathe sweeps each profile
 * segment into its own band of two vertex rings, while extrude triangulates the outline once, uses
 * those triangles for both flat sides, then adds a quad per edge. triangulate and extrude both
 * read the winding from signedArea, so outlines may run either way round. Both builders add
 * vertices through vertex, which keeps positions, normals and uvs in step, and pass the mesh to
 * MeshFactory::orientToNormals last.
 */
#include "engine/render/content/ShapeMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/content/MeshFactory.h"

namespace hunt::ShapeMesh {

namespace {

float signedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

float cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool inside(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that
    // merely touches a candidate ear blocks it.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

uint32_t vertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

}  // namespace

std::vector<uint32_t> triangulate(const std::vector<Vector2>& polygon) {
    std::vector<uint32_t> out;
    const size_t n = polygon.size();
    if (n < 3) return out;
    std::vector<uint32_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = static_cast<uint32_t>(i);
    // The tests below assume counter-clockwise order. Only the index list is reversed, so the
    // triples still refer to the caller's points.
    if (signedArea(polygon) < 0) std::reverse(left.begin(), left.end());
    size_t guard = 0;
    while (left.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                           ic = left[(i + 1) % left.size()];
            const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            // Collinear corners are skipped too, since cutting one would give a triangle with no
            // area.
            if (cross(a, b, c) <= 0) continue;  // reflex corner
            bool empty = true;
            for (uint32_t k : left)
                if (k != ia && k != ib && k != ic && inside(polygon[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: keep what was cut
    }
    // Each cut removes one corner, so a full run yields n - 2 triangles. After an early stop more
    // than three corners remain and are left unfilled.
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

Mesh lathe(const std::vector<Vector2>& profile, int segments, float vScale) {
    Mesh m;
    segments = std::max(segments, 3);
    float run = 0;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vector2 p0 = profile[k], p1 = profile[k + 1];
        const float dz = p1.x - p0.x, dr = p1.y - p0.y;
        const float len = std::sqrt(dz * dz + dr * dr);
        // Repeated points have no direction and would divide by zero below.
        if (len <= 0) continue;
        // The segment's direction turned a quarter, outward when z rises: from (0, 1) to (3, 5)
        // the length is 5, giving nr 0.6 and nz -0.8. A closing segment from radius 0 outwards
        // gets nz -1 and faces back.
        const float nz = -dr / len, nr = dz / len;
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (int ring = 0; ring < 2; ++ring) {
            const Vector2 p = ring ? p1 : p0;
            const float v = (run + (ring ? len : 0)) * vScale;
            // One vertex more than segments: the last repeats the first position with u = 1, so
            // the texture does not run backwards across the seam.
            for (int s = 0; s <= segments; ++s) {
                const float a = 2 * Mathf::PI * s / segments;
                const float c = std::cos(a), sn = std::sin(a);
                vertex(m, {p.y * c, p.y * sn, p.x}, Vector3{nr * c, nr * sn, nz}.normalized(),
                       {float(s) / segments, v});
            }
        }
        run += len;
        const uint32_t row = static_cast<uint32_t>(segments + 1);
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    MeshFactory::orientToNormals(m);
    return m;
}

Mesh extrude(const std::vector<Vector2>& outline, float width, float uvScale) {
    Mesh m;
    const size_t n = outline.size();
    if (n < 3) return m;
    const float hx = width * 0.5f;
    const std::vector<uint32_t> tris = triangulate(outline);
    for (int side = 0; side < 2; ++side) {
        const float x = side ? hx : -hx;
        const Vector3 normal{side ? 1.f : -1.f, 0, 0};
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        for (const Vector2& p : outline) vertex(m, {x, p.y, p.x}, normal, p * uvScale);
        // Both sides use the same index order although their normals are opposite, so one is wound
        // the other way relative to its normal until orientToNormals runs.
        for (uint32_t i : tris) m.indices.push_back(base + i);
    }
    // Flips the wall normals for clockwise outlines. On a counter-clockwise square the bottom edge
    // has d = (1, 0) and gets the normal (0, -1, 0), pointing down and out.
    const float orientation = signedArea(outline) >= 0 ? 1.f : -1.f;
    float run = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % n];
        const Vector2 d = b - a;
        const float len = d.magnitude();
        if (len <= 0) continue;
        // Outward: to the right of a counter-clockwise edge.
        const Vector3 normal = Vector3{0, -d.x, d.y} * (orientation / len);
        // Each wall has its own four vertices, so neighbouring walls keep separate normals and the
        // corners stay sharp.
        const uint32_t v0 = vertex(m, {-hx, a.y, a.x}, normal, {run * uvScale, 0});
        const uint32_t v1 = vertex(m, {hx, a.y, a.x}, normal, {run * uvScale, width * uvScale});
        const uint32_t v2 = vertex(m, {-hx, b.y, b.x}, normal, {(run + len) * uvScale, 0});
        const uint32_t v3 = vertex(m, {hx, b.y, b.x}, normal, {(run + len) * uvScale, width * uvScale});
        m.indices.insert(m.indices.end(), {v0, v2, v1, v1, v2, v3});
        run += len;
    }
    MeshFactory::orientToNormals(m);
    return m;
}

}  // namespace hunt::ShapeMesh
