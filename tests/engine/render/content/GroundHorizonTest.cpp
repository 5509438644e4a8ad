#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/math/HeightField.h"
#include "engine/math/Mathf.h"
#include "engine/render/SkyFloor.h"
#include "engine/render/content/GroundHorizon.h"

namespace hunt {
namespace {

// The rolling valley of the demo: 400 m, 145 samples a side, hills up to 26 m.
HeightGrid valley() {
    HeightFieldSettings s = HeightField::centred(7, 400, 145, 26);
    s.featureSize = 120;
    return HeightField::generate(s);
}

// The ground as its coarsest level draws it: the samples of every fourth row and column.
float coarseHeight(const HeightGrid& g, float x, float z) {
    const float gx = std::clamp((x - g.origin.x) / g.cellSize / 4, 0.f, float((g.columns - 1) / 4));
    const float gz = std::clamp((z - g.origin.z) / g.cellSize / 4, 0.f, float((g.rows - 1) / 4));
    const int x0 = std::min(int(gx), (g.columns - 1) / 4 - 1), z0 = std::min(int(gz), (g.rows - 1) / 4 - 1);
    const float tx = gx - float(x0), tz = gz - float(z0);
    auto at = [&](int cx, int cz) { return g.origin.y + g.at(cx * 4, cz * 4); };
    const float a = at(x0, z0) + (at(x0 + 1, z0) - at(x0, z0)) * tx;
    const float b = at(x0, z0 + 1) + (at(x0 + 1, z0 + 1) - at(x0, z0 + 1)) * tx;
    return a + (b - a) * tz;
}

// Whether a ray from `eye` meets both the full and the coarse ground within `far`, marching in
// 0.25 m steps over the square.
bool meetsGround(const HeightGrid& g, Vector3 eye, float bearing, float elevation, float far) {
    const float b = bearing * Mathf::Deg2Rad, e = elevation * Mathf::Deg2Rad;
    const Vector3 d{std::sin(b) * std::cos(e), std::sin(e), std::cos(b) * std::cos(e)};
    bool full = false, coarse = false;
    for (float t = 0.25f; t < far && !(full && coarse); t += 0.25f) {
        const Vector3 p = eye + d * t;
        if (p.x < g.origin.x || p.z < g.origin.z || p.x > g.origin.x + g.width() || p.z > g.origin.z + g.depth())
            break;
        full |= p.y < g.heightAt(p.x, p.z);
        coarse |= p.y < coarseHeight(g, p.x, p.z);
    }
    return full && coarse;
}

TEST(GroundHorizon, EveryRayUnderItMeetsTheGroundAtAnyLevel) {
    const HeightGrid g = valley();
    const GroundHorizon horizon(std::make_shared<const HeightGrid>(g));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-180, 180), unit(0, 1);
    int answered = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const float x = across(rng), z = across(rng);
        const Vector3 eye{x, g.heightAt(x, z) + 1.7f + 20 * unit(rng), z};
        const float from = across(rng), span = 20 + 100 * unit(rng);
        const float floor = horizon.hiddenBelow(eye, from, from + span, 0.3f, 600);
        if (floor <= -90) continue;
        ++answered;
        for (int ray = 0; ray < 60; ++ray) {
            const float bearing = from + span * unit(rng);
            const float elevation = floor - 0.05f - 30 * unit(rng) * unit(rng);
            EXPECT_TRUE(meetsGround(g, eye, bearing, elevation, 600))
                << "eye " << eye.x << "," << eye.y << "," << eye.z << " bearing " << bearing << " at "
                << elevation << " under " << floor;
        }
    }
    EXPECT_GT(answered, 30);
}

TEST(GroundHorizon, SitsNearTheTrueHorizonInTheValley) {
    const HeightGrid g = valley();
    const GroundHorizon horizon(std::make_shared<const HeightGrid>(g));
    // The demo's camera, looking along +Z over the valley.
    const Vector3 eye{0, 10.5f, -140};
    const float floor = horizon.hiddenBelow(eye, -50, 50, 0.3f, 600);
    // The lowest elevation any bearing's rays can pass over the ground, found by marching.
    // Lower rays meet the ground sooner, so each bearing's highest is found by halving.
    float truth = 90;
    for (float bearing = -50; bearing <= 50; bearing += 0.5f) {
        float lo = -30, hi = 30;
        while (hi - lo > 0.02f) {
            const float mid = (lo + hi) / 2;
            (meetsGround(g, eye, bearing, mid, 600) ? lo : hi) = mid;
        }
        truth = std::min(truth, lo);
    }
    EXPECT_LE(floor, truth);
    EXPECT_GT(floor, truth - 2) << "the bound gives away too much sky";
}

TEST(GroundHorizon, SaysNothingWhereItCannotBeSure) {
    const HeightGrid g = valley();
    const GroundHorizon horizon(std::make_shared<const HeightGrid>(g));
    const float ground = g.heightAt(0, 0);
    EXPECT_LE(horizon.hiddenBelow({0, ground + 2, 0}, 0, 90, 0.3f, 600), 45.f);
    EXPECT_GT(horizon.hiddenBelow({0, ground + 2, 0}, 0, 90, 0.3f, 600), -90.f);
    EXPECT_EQ(horizon.hiddenBelow({0, ground - 1, 0}, 0, 90, 0.3f, 600), -90.f);   // under the ground
    EXPECT_EQ(horizon.hiddenBelow({0, ground + 0.4f, 0}, 0, 90, 0.3f, 600), -90.f);  // near plane in it
    EXPECT_EQ(horizon.hiddenBelow({500, 50, 0}, 0, 90, 0.3f, 600), -90.f);          // off the square
    EXPECT_EQ(horizon.hiddenBelow({0, 900, 0}, 0, 90, 0.3f, 600), -90.f);           // far plane too near
    EXPECT_EQ(GroundHorizon().hiddenBelow({0, 10, 0}, 0, 90, 0.3f, 600), -90.f);
    EXPECT_EQ(GroundHorizon(std::make_shared<const HeightGrid>()).hiddenBelow({0, 10, 0}, 0, 90, 0.3f, 600), -90.f);
}

}  // namespace
}  // namespace hunt

namespace hunt {
namespace {

TEST(SkyFloor, AViewSpansTheBearingsOfItsCorners) {
    RenderCamera cam;  // 60 degrees tall
    float from = 0, to = 0;
    ASSERT_TRUE(SkyFloor::viewBearings(cam, 16.f / 9, from, to));
    EXPECT_NEAR(from, -std::atan(std::tan(30 * Mathf::Deg2Rad) * 16 / 9) * Mathf::Rad2Deg, 0.01f);
    EXPECT_NEAR(to, -from, 0.01f);
    cam.rotation = Quaternion::euler(0, 170, 0);  // across the wrap at 180
    ASSERT_TRUE(SkyFloor::viewBearings(cam, 16.f / 9, from, to));
    EXPECT_NEAR((from + to) / 2, 170, 0.01f);
    EXPECT_NEAR(to - from, 2 * std::atan(std::tan(30 * Mathf::Deg2Rad) * 16 / 9) * Mathf::Rad2Deg, 0.01f);
    // Looking down at 45 degrees the lower corners swing wider; straight down, every bearing.
    cam.rotation = Quaternion::euler(45, 0, 0);
    ASSERT_TRUE(SkyFloor::viewBearings(cam, 16.f / 9, from, to));
    EXPECT_GT(to, 60);
    cam.rotation = Quaternion::euler(80, 0, 0);
    EXPECT_FALSE(SkyFloor::viewBearings(cam, 16.f / 9, from, to));
}

TEST(SkyFloor, GroundMovedTurnedAndScaledHidesAsInItsOwnSpace) {
    const HeightGrid g = valley();
    auto horizon = std::make_shared<const GroundHorizon>(std::make_shared<const HeightGrid>(g));
    const Vector3 localEye{0, g.heightAt(0, -140) + 1.7f, -140};
    RenderCamera local;
    local.position = localEye;
    local.farClip = 600;
    RenderFrame f;
    f.grounds.push_back({horizon, Matrix4::identity(), 0});
    SkyFloor floor;
    const float own = floor.of(f, local, 16.f / 9);
    ASSERT_GT(own, -90);

    // The same ground and camera moved, turned a third of the way round and made twice as large.
    const Matrix4 model = Matrix4::trs({500, -20, 80}, Quaternion::euler(0, 120, 0), {2, 2, 2});
    RenderCamera placed = local;
    placed.position = model.transformPoint(localEye);
    placed.rotation = Quaternion::euler(0, 120, 0);
    placed.nearClip = local.nearClip * 2;
    placed.farClip = local.farClip * 2;
    f.grounds[0].model = model;
    EXPECT_NEAR(floor.of(f, placed, 16.f / 9), own, 0.26f);
    // Ground that leans, or is stretched, says nothing; the sky's own floor still stands.
    f.grounds[0].model = Matrix4::trs({}, Quaternion::euler(10, 0, 0), {1, 1, 1});
    EXPECT_EQ(floor.of(f, local, 16.f / 9), -90);
    f.grounds[0].model = Matrix4::trs({}, {}, {1, 2, 1});
    f.sky.lowestElevation = -10;
    EXPECT_EQ(floor.of(f, local, 16.f / 9), -10);
}

}  // namespace
}  // namespace hunt
