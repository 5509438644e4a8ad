// Turned and cut shapes, and the rifle parts made from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/content/RifleMeshes.h"
#include "engine/render/content/ShapeMesh.h"

using namespace hunt;

namespace {

// Sums signed areas, half the cross product of two sides: counter-clockwise triangles add and
// clockwise ones subtract, so one flipped triangle lowers the total by twice its area.
float area(const std::vector<Vector2>& p, const std::vector<uint32_t>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vector2 u = p[tris[i + 1]] - p[tris[i]], v = p[tris[i + 2]] - p[tris[i]];
        a += 0.5f * (u.x * v.y - u.y * v.x);
    }
    return a;
}

// Every triangle wound as its corners' normals point (front faces clockwise seen from outside).
bool facesOutward(const Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        const Vector3 n = Vector3::cross(b - a, c - a);
        // A triangle with almost no area has no dependable normal, so rounding could give it
        // either sign; it is passed over.
        if (n.sqrMagnitude() < 1e-14f) continue;
        // Only the first corner's normal is compared, and a right angle still passes.
        if (Vector3::dot(n, m.normals[m.indices[i]]) < 0) return false;
    }
    return true;
}

TEST(ShapeMesh, ConcaveOutlinesAreCutIntoTrianglesCoveringExactlyTheirArea) {
    // An L in both windings: area 3.
    const std::vector<Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    std::vector<Vector2> reversed(l.rbegin(), l.rend());
    for (const auto& poly : {l, reversed}) {
        const auto tris = ShapeMesh::triangulate(poly);
        // An outline of n corners gives n - 2 triangles: the L's six corners make four, so 12
        // indices.
        EXPECT_EQ(tris.size(), 3u * (poly.size() - 2));
        EXPECT_NEAR(area(poly, tris), 3, 1e-5f) << "counter-clockwise and no overlaps";
    }
    EXPECT_TRUE(ShapeMesh::triangulate({{0, 0}, {1, 1}}).empty());
}

TEST(ShapeMesh, AnExtrusionHasTwoSidesAndAWallPerEdgeAllFacingOut) {
    const std::vector<Vector2> l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Mesh m = ShapeMesh::extrude(l, 0.5f);
    // Each side of the L takes four triangles and each of its six edges a wall of two: 8 + 12 =
    // 20.
    EXPECT_EQ(m.triangleCount(), 2 * 4 + 2 * 6u);
    EXPECT_TRUE(facesOutward(m));
    const Bounds b = m.bounds();
    // The thickness of 0.5 is split evenly about x = 0.
    EXPECT_NEAR(b.min.x, -0.25f, 1e-6f);
    EXPECT_NEAR(b.max.x, 0.25f, 1e-6f);
    EXPECT_NEAR(b.max.y, 2, 1e-6f) << "the outline's y is up";
    EXPECT_NEAR(b.max.z, 2, 1e-6f) << "and its first coordinate runs along z";
    // Normals with no x part belong to the walls; those of the two flat sides point along x.
    for (size_t i = 0; i < m.positions.size(); ++i)
        if (m.normals[i].x == 0) {
            EXPECT_NEAR(m.normals[i].magnitude(), 1, 1e-5f);
        }
}

TEST(ShapeMesh, ALatheTurnsTheProfileAboutZWithNormalsAwayFromTheAxis) {
    // A closed can: radius 1 from z = 0 to 2.
    Mesh m = ShapeMesh::lathe({{0, 0}, {0, 1}, {2, 1}, {2, 0}}, 16);
    EXPECT_TRUE(facesOutward(m));
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3 p = m.positions[i], n = m.normals[i];
        const Vector3 fromAxis{p.x, p.y, 0};
        // Profile points are (z, radius), so a normal without z belongs to the round wall, where
        // the radius is 1. The dot product below is then the cosine of the angle to the outward
        // direction, and 0.99 allows about 8 degrees.
        if (std::abs(n.z) < 1e-4f) {
            EXPECT_NEAR(fromAxis.magnitude(), 1, 1e-5f);
            EXPECT_GT(Vector3::dot(n, fromAxis), 0.99f);
        } else {
            EXPECT_NEAR(std::abs(n.z), 1, 1e-5f) << "the ends are flat";
            // The end at z = 2 must face +z and the one at z = 0 must face -z; 1 is merely the
            // halfway mark.
            EXPECT_EQ(n.z > 0, p.z > 1);
        }
    }
}

TEST(RifleMeshes, EveryRifleHasEveryPartAtARiflesSize) {
    for (int i = 0; i < RifleMeshes::kRifleCount; ++i) {
        // The box starts inside out, so the first part's bounds replace both corners.
        Bounds all{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        for (const char* part : {"Barrel", "Receiver", "Stock", "Scope", "Rings", "Lens", "Bolt", "Magazine", "Trigger"}) {
            const std::string name = "Rifle" + std::to_string(i) + "." + part;
            auto mesh = RifleMeshes::named(name);
            // This has to be an assert, since the mesh is dereferenced right below.
            ASSERT_TRUE(mesh) << name;
            EXPECT_GT(mesh->triangleCount(), 10u) << name;
            EXPECT_TRUE(facesOutward(*mesh)) << name;
            // Compares the returned handles and not the shapes: a second request must give back
            // the same mesh.
            EXPECT_EQ(RifleMeshes::named(name), mesh) << "made once";
            const Bounds b = mesh->bounds();
            all.min = {std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
            all.max = {std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
        }
        const float length = all.max.z - all.min.z;
        EXPECT_GT(length, 0.9f) << "rifle " << i;
        EXPECT_LT(length, 1.4f) << "rifle " << i;
        EXPECT_LT(all.max.x - all.min.x, 0.15f) << "rifle " << i;
    }
    EXPECT_TRUE(RifleMeshes::named("RifleCasing"));
    EXPECT_TRUE(RifleMeshes::named("RifleScopeGlass"));
    // In turn: a rifle number out of range, an unknown part, no part, no dot, wrong case and an
    // empty name. Raising the rifle count above six would make the first one valid, and the loop
    // above would then demand it.
    for (const char* bad : {"Rifle6.Barrel", "Rifle0.Sling", "Rifle0", "Rifle0Barrel", "rifle0.Barrel", ""})
        EXPECT_FALSE(RifleMeshes::named(bad)) << bad;
}

}  // namespace
