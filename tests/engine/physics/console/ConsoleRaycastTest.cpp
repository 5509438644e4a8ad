// The console's raycast and raycastall commands over a scene file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/ConsolePhysicsCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/FileLoaders.h"
#include "engine/physics/PhysicsTypes.h"

namespace hunt {
namespace {

using json = nlohmann::json;

// Each test gets its own engine with the ray_targets scene loaded, and reads the console's JSON
// answers; no frame is run.
class ConsoleRaycast : public ::testing::Test {
protected:
    // Component types and file loaders are registered before loadNow, which relies on both to
    // build the scene. A failed load ends SetUp, and gtest then skips the test body.
    void SetUp() override {
        registerPhysicsTypes();
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_SOURCE_DIR "/tests/engine/physics/fixtures/ray_targets.json"));
        addPhysicsCommands(console);
    }
    // Keeps the order of the answer. at() throws when "value" is absent, so an error answer fails
    // the test instead of passing as an empty list.
    std::vector<std::string> objects(const json& answer) {
        std::vector<std::string> out;
        for (const json& h : answer.at("value")) out.push_back(h.at("object").get<std::string>());
        return out;
    }
    Engine engine;
    // Declared after engine because it is built from it, and so destroyed before it.
    Console console{engine};
};

TEST_F(ConsoleRaycast, AnswersHitsInQueryOrder) {
    const json all = console.run("raycastall 0 0 0 0 0 1 100");
    EXPECT_EQ(objects(all), (std::vector<std::string>{"Big", "Animal/Heart", "Near"}));
    const json& near = all.at("value").back();
    EXPECT_EQ(near.at("tag"), "Wall");
    EXPECT_EQ(near.at("layer"), 0);
    // The ray starts at z = 0 along +z, so distance and the point's z agree.
    EXPECT_NEAR(near.at("distance").get<float>(), 4.5f, 1e-3f);
    EXPECT_NEAR(near.at("point")[2].get<float>(), 4.5f, 1e-3f);

    EXPECT_EQ(objects(console.run("raycast 0 0 0 0 0 1 100")), (std::vector<std::string>{"Near"}));
    // The mask may be a negative decimal, read as the 32-bit pattern; this one drops Big.
    EXPECT_EQ(objects(console.run("raycastall 0 0 0 0 0 1 100 -738197525")),
              (std::vector<std::string>{"Animal/Heart", "Near"}));
    EXPECT_EQ(objects(console.run("raycast 0 0 0 0 0 1 100 0x4")), (std::vector<std::string>{"Hidden"}))
        << "a hex mask of layer 2 alone";
}

TEST_F(ConsoleRaycast, MissesAndBadNumbers) {
    // A miss is an empty list, not an error.
    EXPECT_EQ(console.run("raycastall 0 5 0 0 0 1 100").at("value"), json::array());
    EXPECT_EQ(console.run("raycast 0 0 0 0 0 1 3").at("value"), json::array()) << "too short to reach";
    // A transform moved since the last physics step is seen where it stands.
    engine.activeScene()->findByPath("Near")->transform()->setPosition({0, 0, 2});
    // Centre at 2 less the half depth of 0.5 gives 1.5, within the length of 3 that fell short
    // before the move.
    EXPECT_NEAR(console.run("raycast 0 0 0 0 0 1 3").at("value")[0].at("distance").get<float>(), 1.5f, 1e-3f);

    // In turn: no length, a word for a coordinate, a NaN length, a word for a mask, a mask beyond
    // 32 bits, and a length beyond float's range of about 3.4e38.
    for (const char* bad : {"raycast 0 0 0 0 0 1", "raycast 0 0 x 0 0 1 10", "raycast 0 0 0 0 0 1 nan",
                            "raycastall 0 0 0 0 0 1 10 mask", "raycastall 0 0 0 0 0 1 10 99999999999",
                            "raycast 0 0 0 0 0 1 1e99"}) {
        const json answer = console.run(bad);
        EXPECT_TRUE(answer.contains("error")) << bad << " -> " << answer.dump();
        EXPECT_FALSE(answer.contains("value")) << bad;
    }
}

}  // namespace
}  // namespace hunt
