#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/content/SkyBox.h"

namespace hunt {
namespace {

// The elevation in degrees of a point on the box, seen from its centre.
float elevation(Vector3 p) {
    return std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z)) * Mathf::Rad2Deg;
}

TEST(SkyBox, WholeUnlessItStopsAboveTheNadir) {
    const SkyBox whole(-90);
    for (int f = 0; f < 6; ++f) EXPECT_EQ(whole.indexCount(f), 6u) << f;
    EXPECT_EQ(whole.vertices().size(), 24u);
    // Steeper than the corners reach, the sides go all the way down and the bottom stays.
    EXPECT_EQ(SkyBox::floorFor(-40), -1.f);
    EXPECT_EQ(SkyBox(-40).indexCount(3), 6u);
}

// Cut anywhere from well below to above the horizon, the sides keep every direction at or above
// the elevation (their lowest edge is no higher than it, corners included), the top is whole and
// the bottom goes.
TEST(SkyBox, SidesStopNoHigherThanTheElevationAllAlongTheirEdge) {
    for (float e : {-30.f, -6.f, 0.f, 10.f, 40.f}) {
        const SkyBox box(e);
        EXPECT_EQ(box.indexCount(3), 0u) << e;
        EXPECT_EQ(box.indexCount(2), 6u) << e;
        for (int f : {0, 1, 4, 5}) {
            ASSERT_EQ(box.indexCount(f), 6u) << e;
            float lowest = 90;
            for (uint32_t k = 0; k < 6; ++k) {
                const Vector3 p = box.vertices()[box.indices()[box.firstIndex(f) + k]].position;
                lowest = std::min(lowest, elevation(p));
                // Within a face its texture coordinate follows the cut, so the picture is not stretched.
                const WorldVertex& v = box.vertices()[box.indices()[box.firstIndex(f) + k]];
                EXPECT_NEAR(v.uv.y, (p.y + 1) * 0.5f, 1e-5f) << e << " face " << f;
            }
            // The lowest corners are the face's corners, the highest point of the cut edge there
            // (below the horizon) or at its middle (above it, where the cut is at exactly e).
            EXPECT_LE(lowest, e + 1e-3f) << e << " face " << f;
            const float middle = std::atan(box.floor()) * Mathf::Rad2Deg;
            EXPECT_LE(middle, e + 1e-3f) << e;
        }
    }
    // High enough, the sides are gone and the top alone is drawn.
    const SkyBox top(60);
    for (int f : {0, 1, 3, 4, 5}) EXPECT_EQ(top.indexCount(f), 0u) << f;
    EXPECT_EQ(top.indexCount(2), 6u);
}

}  // namespace
}  // namespace hunt
