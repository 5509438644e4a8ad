/*
 * Checks two sets of engine-wide values reached through static calls: render settings and quality
 * levels. Loading a scene replaces the render settings, and the scene's RenderSettingsData
 * component can write its values again later. Quality changes build on the state left by the
 * previous call, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "ComponentFixture.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSettingsData.h"

namespace hunt {
namespace {

class ComponentSettingsTest : public ComponentFixture {};

TEST_F(ComponentSettingsTest, FogAndSkyComeFromTheSceneFileAndLeaveWithIt) {
    EXPECT_FALSE(RenderSettings::fog());
    ASSERT_TRUE(load("component_every.json"));
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), RenderSettings::FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogColor(), Color(0.7f, 0.75f, 0.8f, 1));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.02f);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance(), 10);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 150);
    EXPECT_EQ(RenderSettings::skybox(), engine.assets().get<Material>("DaySky"));
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.25f, 0.3f, 1));

    // Code changes them; the scene's component puts its values back on "Apply".
    RenderSettings::setFog(false);
    // A negative density is stored as 0.
    RenderSettings::setFogDensity(-3);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0);
    auto* data = engine.find("Settings")->getComponent<RenderSettingsData>();
    // Apply is invoked by its name and writes the scene's values over both changes made above: fog
    // comes back on and the density returns to 0.02.
    EXPECT_TRUE(data->call("Apply"));
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.02f);

    // A scene without settings starts from the defaults.
    ASSERT_TRUE(load("component_empty.json"));
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::fogMode(), RenderSettings::FogMode::ExponentialSquared);
}

TEST_F(ComponentSettingsTest, QualityLevelsSwitchAndExpensiveChangesWaitForPermission) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    struct Step {
        int index;
        bool applyExpensive;
        int level;
        const char* name;
        int antiAliasing;  // applied
    };
    // Rows run in order, starting from High with anti-aliasing 4. Low without permission keeps 4;
    // Medium with permission brings 0; High without it keeps that 0, until asking for the same
    // level again with permission applies 4. Index -4 becomes 0 and 99 becomes 2, the last level.
    const Step steps[] = {
        {0, false, 0, "Low", 4},   // the level changes, anti-aliasing stays
        {1, true, 1, "Medium", 0},
        {2, false, 2, "High", 0},
        {2, true, 2, "High", 4},
        {-4, true, 0, "Low", 0},   // clamped
        {99, false, 2, "High", 0},
    };
    for (const Step& s : steps) {
        QualitySettings::setQualityLevel(s.index, s.applyExpensive);
        EXPECT_EQ(QualitySettings::getQualityLevel(), s.level) << s.index;
        EXPECT_EQ(QualitySettings::current().name, s.name) << s.index;
        EXPECT_EQ(QualitySettings::antiAliasing(), s.antiAliasing) << s.index;
    }

    QualityLevel fast, fancy;
    fast.name = "Fast";
    fancy.name = "Fancy";
    fancy.antiAliasing = 8;
    QualitySettings::setLevels({fast, fancy}, 5);
    EXPECT_EQ(QualitySettings::levelCount(), 2);
    // Index 5 is clamped to 1, the last of two levels, and that level's anti-aliasing of 8 takes
    // effect at once.
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::antiAliasing(), 8);
    QualitySettings::setLevels({}, 0);  // refused
    EXPECT_EQ(QualitySettings::levelCount(), 2);
}

}  // namespace
}  // namespace hunt
