#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/content/BillboardGeometry.h"

namespace hunt {
namespace {

// The four corners of the one quad of `g`.
std::vector<Vector3> corners(const BillboardGeometry& g) {
    std::vector<Vector3> out;
    for (const WorldVertex& v : g.vertices()) out.push_back(v.position);
    return out;
}

TEST(BillboardGeometry, AStreakRunsAlongItsMotionAndFacesTheEye) {
    // A camera at the origin looking along +Z; a drop 10 m ahead falling 1 m long, 2 cm wide.
    struct Case {
        const char* name;
        Vector3 at, streak;
        float length, width;  // of the quad drawn
    };
    const Case cases[] = {
        {"falling, seen from the side", {0, 0, 10}, {0, -1, 0}, 1, 0.02f},
        {"slanting", {2, 1, 10}, {0.6f, -0.8f, 0}, 1, 0.02f},
        // Shorter than its width: no thinner than a square.
        {"a short streak", {0, 0, 10}, {0, -0.01f, 0}, 0.02f, 0.02f},
        // Seen end on (the drop falls toward the eye): crossed along the camera's right, never a
        // sliver of nothing.
        {"end on", {0, 10, 0}, {0, -1, 0}, 1, 0.02f},
    };
    for (const Case& c : cases) {
        BillboardGeometry g({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        ParticleBatch batch;
        batch.particles.push_back({c.at, 0.02f, Color::white(), 0, c.streak});
        g.addParticles(batch);
        ASSERT_EQ(g.vertices().size(), 4u) << c.name;
        ASSERT_EQ(g.indices().size(), 6u) << c.name;
        const std::vector<Vector3> q = corners(g);
        // Corners 0-1 and 3-2 cross the streak, 0-3 and 1-2 run along it.
        EXPECT_NEAR((q[3] - q[0]).magnitude(), c.length, 1e-4f) << c.name;
        EXPECT_NEAR((q[1] - q[0]).magnitude(), c.width, 1e-4f) << c.name;
        const Vector3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        EXPECT_NEAR((centre - c.at).magnitude(), 0, 1e-4f) << c.name;
        if (c.streak.magnitude() >= c.width) {
            const Vector3 along = (q[3] - q[0]).normalized(), dir = c.streak.normalized();
            EXPECT_NEAR(std::abs(Vector3::dot(along, dir)), 1, 1e-4f) << c.name;
            // Across the streak and across the line of sight: its face turned to the eye.
            const Vector3 across = (q[1] - q[0]).normalized();
            EXPECT_NEAR(Vector3::dot(across, dir), 0, 1e-4f) << c.name;
            if (std::string(c.name) != "end on") {
                EXPECT_NEAR(Vector3::dot(across, c.at.normalized()), 0, 1e-4f) << c.name;
            }
        }
    }
}

TEST(BillboardGeometry, ASquareFacesTheCameraAxes) {
    BillboardGeometry g({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ParticleBatch batch;
    batch.particles.push_back({{1, 2, 10}, 0.5f, Color::white(), 0, {}});
    g.addParticles(batch);
    const std::vector<Vector3> q = corners(g);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0], Vector3(0.75f, 1.75f, 10));
    EXPECT_EQ(q[2], Vector3(1.25f, 2.25f, 10));
}

}  // namespace
}  // namespace hunt
