#pragma once
#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"

namespace hunt::test {

// A headless engine with clip animation installed, clip files from the fixtures folder and an
// empty scene running.
class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() {
        Log::setQuiet(true);
        registerAnimTypes();
        engine.assets().setDataFolder(HUNT_TEST_FIXTURES);
        AnimationSystem::install(engine);
        installFileLoaders(engine);
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    }
    ~AnimFixture() override { Log::setQuiet(false); }

    // Steps whole frames of `dt` until `seconds` of game time have passed.
    void run(float seconds, float dt = 0.05f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }

    // "Rig" with a child "Bolt" and a grandchild "Body/Leg".
    GameObject* makeRig() {
        GameObject* rig = engine.createObject("Rig");
        engine.createObject("Bolt", rig->transform());
        GameObject* body = engine.createObject("Body", rig->transform());
        engine.createObject("Leg", body->transform());
        return rig;
    }
    Transform* bolt(GameObject* rig) { return rig->transform()->find("Bolt"); }

    Engine engine;
};

}  // namespace hunt::test
