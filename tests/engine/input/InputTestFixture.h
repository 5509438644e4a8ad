/*
 * Gives each test a fresh engine whose scripted events, queued through script(), take effect at
 * the next frame() and are then read through hunt::Input or state().
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"
#include "engine/input/InputSystem.h"

// A headless engine with an input system and an empty scene; frames of 0.1 s real time.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        hunt::Log::setQuiet(true);
        input = static_cast<hunt::InputSystem*>(
            engine.addSystem(std::make_unique<hunt::InputSystem>()));
        hunt::installFileLoaders(engine);
        // EXPECT, since gtest's ASSERT macros return and cannot compile in a constructor.
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    }
    // Quiet is static, so it would outlast this fixture.
    ~InputTest() override { hunt::Log::setQuiet(false); }

    void frame(float dt = 0.1f) { engine.frame(dt); }
    hunt::ScriptedInput& script() { return input->scripted(); }
    const hunt::InputState& state() { return input->state(); }

    hunt::Engine engine;
    // Not owned: engine was handed the unique_ptr.
    hunt::InputSystem* input = nullptr;
};
