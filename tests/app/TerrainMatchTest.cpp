/*
 * Loads a terrain scene, steps one frame, then casts rays straight down over a grid and compares
 * each hit height with the height the terrain renderer reports for the same x and z.
 */
#include <gtest/gtest.h>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/TerrainRenderer.h"

using namespace hunt;

// The ground the player sees is the ground rays and feet meet.
TEST(TerrainMatch, TheSeededColliderStandsWhereTheDrawnTerrainIs) {
    Engine engine;
    setUpEngine(engine, HUNT_SOURCE_DIR "/assets", {});
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/terrain_match.json"));
    engine.frame(1.f / 60);
    auto* drawn = engine.find("Valley")->getComponent<TerrainRenderer>();
    ASSERT_NE(drawn, nullptr);
    int checked = 0;
    for (float x = -45; x <= 60; x += 13.5f)
        for (float z = -50; z <= 55; z += 11.f) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::raycast({x, 100, z}, Vector3::down(), hit, 300.f)) << x << "," << z;
            EXPECT_NEAR(hit.point.y, drawn->heightAt(x, z), 0.05f) << x << "," << z;
            ++checked;
        }
    // Eight x values times ten z values give 80 points, so changed loop bounds cannot quietly
    // empty the test.
    EXPECT_GT(checked, 50);
}
