/*
 * Checks a coloured dome against the sky gradient it approximates, first at its vertices and then
 * between them. Rays are cast from the centre in random directions, the triangle each one meets is
 * found by search, and its corner colours are blended as they would be when drawn. The dome has to
 * be recoloured from the settings before its vertex colours mean anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/content/SkyDome.h"

namespace hunt {
namespace {

SkySettings valleySky() {
    SkySettings s;
    s.top = {0.26f, 0.47f, 0.80f, 1};
    s.horizon = {0.80f, 0.86f, 0.90f, 1};
    s.bottom = {0.52f, 0.58f, 0.50f, 1};
    return s;
}

// The worst of the three channels counts; alpha is ignored.
float channelError(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The corner weights where the ray from the centre along `d` crosses triangle (a, b, c), or
// false when it misses.
bool crossing(Vector3 d, Vector3 a, Vector3 b, Vector3 c, float& u, float& v) {
    const Vector3 e1 = b - a, e2 = c - a, p = Vector3::cross(d, e2);
    const float det = Vector3::dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle's plane, and the
    // divisions below would blow up.
    if (std::abs(det) < 1e-9f) return false;
    // The ray starts at the origin, so origin minus a is just -a.
    const Vector3 s = -a;
    u = Vector3::dot(s, p) / det;
    const Vector3 q = Vector3::cross(s, e1);
    v = Vector3::dot(d, q) / det;
    const float t = Vector3::dot(e2, q) / det;
    const float eps = 1e-5f;
    // A positive t drops triangles behind the centre. The small margin keeps a ray along a shared
    // edge from slipping between both neighbours.
    return t > 0 && u >= -eps && v >= -eps && u + v <= 1 + eps;
}

TEST(SkyDomeTest, EveryDirectionMeetsTheDomeInAColourCloseToTheGradient) {
    const SkySettings sky = valleySky();
    SkyDome dome;
    ASSERT_TRUE(dome.recolor(sky));
    const auto& v = dome.vertices();
    const auto& idx = dome.indices();
    // Vertex colours are stored in 8 bits, so rounding alone may put them half a step off.
    for (const WorldVertex& w : v)
        EXPECT_LE(channelError(w.color.toColor(), skyGradientColor(sky, w.position)), 0.5f / 255 + 1e-6f);

    RandomGenerator random(11);
    float worst = 0;
    for (int n = 0; n < 400; ++n) {
        Vector3 d{random.range(-1.f, 1.f), random.range(-1.f, 1.f), random.range(-1.f, 1.f)};
        if (n < 40) d.y = random.range(-0.05f, 0.05f);  // the horizon, where the colour turns fastest
        // A vector this short is skipped, as it gives no dependable direction.
        if (d.sqrMagnitude() < 1e-4f) continue;
        bool hit = false;
        for (size_t i = 0; i < idx.size() && !hit; i += 3) {
            const WorldVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
            float u = 0, w = 0;
            if (!crossing(d, a.position, b.position, c.position, u, w)) continue;
            hit = true;
            const Color ca = a.color.toColor(), cb = b.color.toColor(), cc = c.color.toColor();
            // u weighs corner b and w corner c, leaving 1 - u - w for a: with 0.25 and 0.5, a
            // keeps 0.25.
            const Color drawn{ca.r + u * (cb.r - ca.r) + w * (cc.r - ca.r),
                              ca.g + u * (cb.g - ca.g) + w * (cc.g - ca.g),
                              ca.b + u * (cb.b - ca.b) + w * (cc.b - ca.b), 1};
            worst = std::max(worst, channelError(drawn, skyGradientColor(sky, d)));
        }
        EXPECT_TRUE(hit) << "no part of the dome in direction " << d.x << " " << d.y << " " << d.z;
    }
    EXPECT_LT(worst, 6.f / 255) << "interpolated colours stray from the gradient";
}

TEST(SkyDomeTest, RecoloursOnlyWhenAColourChanges) {
    SkySettings sky = valleySky();
    SkyDome dome;
    EXPECT_TRUE(dome.recolor(sky));
    EXPECT_FALSE(dome.recolor(sky));
    sky.top = {1, 0, 0, 1};
    EXPECT_TRUE(dome.recolor(sky));
    // Relies on the dome's last vertex being the one straight up, which takes the top colour
    // unmixed.
    const WorldVertex& zenith = dome.vertices().back();
    EXPECT_EQ(zenith.color.r, 255);
    EXPECT_EQ(zenith.color.g, 0);
}

}  // namespace
}  // namespace hunt
