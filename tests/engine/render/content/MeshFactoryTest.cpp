/*
 * Checks the generated primitive shapes and how meshes are appended and copied. One parameterised
 * test runs over every listed primitive, looking at array sizes, normals and winding, and for
 * closed shapes also at the edges and the enclosed volume. The volume helper serves the append
 * test as well, where its sign shows whether a mirrored copy still faces outwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/content/MeshFactory.h"

namespace hunt {
namespace {

using Key = std::tuple<long, long, long>;

// Rounds to steps of 0.0001, so 0.5 becomes 5000. Vertices that share a place but differ in normal
// or uv then count as one, and tiny float differences rarely matter.
Key weld(Vector3 p) {
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return {q(p.x), q(p.y), q(p.z)};
}

// Every directed edge, with vertices welded by position, must meet its reverse exactly once:
// the surface is closed and consistently wound.
::testing::AssertionResult isClosed(const Mesh& m) {
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            Key a = weld(m.positions[m.indices[i + e]]);
            Key b = weld(m.positions[m.indices[i + (e + 1) % 3]]);
            // An edge whose ends weld together has no length and no neighbour to match, so it is
            // left out.
            if (a != b) ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        auto rev = edges.find({edge.second, edge.first});
        if (count != 1 || rev == edges.end() || rev->second != 1)
            return ::testing::AssertionFailure() << "open or doubled edge";
    }
    return ::testing::AssertionSuccess();
}

// Signed volume through the origin; positive when triangles face outwards.
double signedVolume(const Mesh& m) {
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                c = m.positions[m.indices[i + 2]];
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin. On a
        // closed surface the parts outside the shape cancel, so the origin need not lie inside; on
        // an open one the sum means little.
        v += Vector3::dot(a, Vector3::cross(b - a, c - a)) / 6.0;
    }
    return v;
}

struct PrimitiveCase {
    const char* name;
    Primitive primitive;
    bool closed;
    double volume;  // 0 for open shapes
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsSoundGeometry) {
    const PrimitiveCase& c = GetParam();
    Mesh m = MeshFactory::create(c.primitive);
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const Vector3& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);

    // Each triangle's winding agrees with its vertex normals and none is degenerate.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], cc = m.indices[i + 2];
        // The cross product points to the side the winding faces, and its length is twice the
        // triangle's area, so near zero means degenerate.
        Vector3 face = Vector3::cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
        ASSERT_GT(face.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
        EXPECT_GT(Vector3::dot(face, m.normals[a] + m.normals[b] + m.normals[cc]), 0) << i / 3;
    }
    if (c.closed) {
        EXPECT_TRUE(isClosed(m));
        // Flat facets only approximate a curved surface, hence the 3% allowance.
        EXPECT_NEAR(signedVolume(m), c.volume, c.volume * 0.03);
    }
}

constexpr double kPi = 3.14159265358979;
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"box", Primitive::Box, true, 1.0},
                      PrimitiveCase{"sphere", Primitive::Sphere, true, 4.0 / 3 * kPi * 0.125},
                      PrimitiveCase{"capsule", Primitive::Capsule, true,
                                    4.0 / 3 * kPi * 0.125 + kPi * 0.25 * 1.0},
                      PrimitiveCase{"cylinder", Primitive::Cylinder, true, kPi * 0.25 * 2},
                      PrimitiveCase{"cone", Primitive::Cone, true, kPi * 0.25 / 3},
                      PrimitiveCase{"plane", Primitive::Plane, false, 0},
                      PrimitiveCase{"quad", Primitive::Quad, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFactory, OpenShapesFaceTheirDocumentedWay) {
    Mesh plane = MeshFactory::plane(4, 4, 2);
    for (const Vector3& n : plane.normals) EXPECT_EQ(n, Vector3::up());
    Bounds pb = plane.bounds();
    EXPECT_FLOAT_EQ(pb.max.x - pb.min.x, 4);
    Mesh quad = MeshFactory::quad(2, 1);
    for (const Vector3& n : quad.normals) EXPECT_EQ(n, Vector3::back());
    Bounds qb = quad.bounds();
    EXPECT_FLOAT_EQ(qb.max.y - qb.min.y, 1);
}

TEST(MeshFactory, SharedPrimitivesAreOneInstance) {
    // Compares the pointers, not the contents: asking twice must hand out the same mesh.
    EXPECT_EQ(MeshFactory::shared(Primitive::Sphere), MeshFactory::shared(Primitive::Sphere));
    EXPECT_NE(MeshFactory::shared(Primitive::Sphere), MeshFactory::shared(Primitive::Box));
}

TEST(Mesh, AppendBakesTransformColourAndKeepsMirroredWindingOutward) {
    Mesh box = MeshFactory::box();
    Mesh out;
    out.append(box, Matrix4::translation({10, 0, 0}), Color::red());
    // Spans x from -1 to 1, which sets the minimum checked below; the first copy reaches 10.5.
    out.append(box, Matrix4::scale({-2, 1, 1}), Color::green());  // mirrored
    ASSERT_EQ(out.vertexCount(), 2 * box.vertexCount());
    ASSERT_EQ(out.colors.size(), out.vertexCount());
    EXPECT_EQ(out.colors.front(), Color::red());
    EXPECT_EQ(out.colors.back(), Color::green());
    EXPECT_NEAR(out.bounds().max.x, 10.5f, 1e-5f);
    EXPECT_NEAR(out.bounds().min.x, -1.0f, 1e-5f);
    // Volume stays positive only if the mirrored copy's triangles were turned back outward.
    EXPECT_NEAR(signedVolume(out), 1.0 + 2.0, 1e-3);
}

TEST(Mesh, CopiesAreSeparateForTheGpuCache) {
    Mesh a = MeshFactory::box();
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    uint32_t v = b.version();
    // Assigning replaces the contents of an existing mesh, so its version has to change for
    // anything that remembers the old one to notice.
    b = a;
    EXPECT_NE(b.version(), v);
}

}  // namespace
}  // namespace hunt
