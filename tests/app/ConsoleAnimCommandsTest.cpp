/*
 * Checks the console's `anim` command on a clip built in code and a scene loaded from a fixture.
 * The test reads a clip state, writes its normalized time, reads the answer back, and then expects
 * an error for each malformed line.
 */
#include <gtest/gtest.h>

#include "app/Console.h"
#include "app/ConsoleAnimCommands.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/FileLoaders.h"

using namespace hunt;
using json = nlohmann::json;

TEST(ConsoleAnimCommands, ReadsAndWritesAClipState) {
    registerAnimTypes();
    Engine engine;
    AnimationSystem::install(engine);
    auto clip = std::make_unique<AnimationClip>();
    clip->setName("BoltTest");
    clip->addPositionKey("Bolt", 0, Vector3(0, 0, 0));
    // The later key ends the clip, which gives the length of 0.4 expected below.
    clip->addPositionKey("Bolt", 0.4f, Vector3(0, 0, -0.1f));
    engine.assets().add(std::move(clip));
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/anim.json"));
    Console console(engine);
    addAnimCommands(console);
    json s = json::parse(console.execute("anim Rifle BoltTest"))["value"];
    EXPECT_EQ(s["length"], 0.4);
    EXPECT_EQ(s["normalizedTime"], 0.0);
    s = json::parse(console.execute("anim Rifle BoltTest normalizedTime 0.5"))["value"];
    EXPECT_EQ(s["normalizedTime"], 0.5);
    // Half of the 0.4 s length. The comparison is with the double 0.2, so the answer must print
    // the float in its short decimal form.
    EXPECT_EQ(s["time"], 0.2);
    // In order: no clip name, unknown clip, unknown object, a value that is no number, and an
    // unknown property.
    for (const char* bad : {"anim Rifle", "anim Rifle Nope", "anim Nowhere BoltTest", "anim Rifle BoltTest speed fast",
                            "anim Rifle BoltTest colour 1"})
        EXPECT_TRUE(json::parse(console.execute(bad)).contains("error")) << bad;
}
