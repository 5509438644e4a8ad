// The engine's guards hold in every build type, the optimised one included: a second engine and
// a call that needs the engine when none runs are refused with a message saying which.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace hunt {
namespace {

std::string refusal(void (*what)()) {
    try {
        what();
    } catch (const EngineError& e) {
        return e.what();
    }
    return "nothing was refused";
}

TEST(EngineGuards, ASecondEngineIsRefusedAndTheFirstKeepsRunning) {
    Engine first;
    GameObject* kept = first.createObject("Kept");
    EXPECT_EQ(refusal([] { Engine second; }), "an engine is already running: one engine at a time");
    ASSERT_EQ(Engine::currentOrNull(), &first);
    first.frame(0.02f);
    EXPECT_EQ(first.find("Kept"), kept);
}

TEST(EngineGuards, ANewEngineMayStartOnceTheLastHasGone) {
    { Engine gone; }
    Engine next;
    EXPECT_EQ(&Engine::current(), &next);
}

TEST(EngineGuards, CallsThatNeedTheEngineSaySoWhenNoneRuns) {
    ASSERT_EQ(Engine::currentOrNull(), nullptr);
    EXPECT_EQ(refusal([] { Engine::current(); }), "no engine is running");
    // The same through a game-facing call that reaches for the engine.
    EXPECT_EQ(refusal([] { Random::Range(0, 10); }), "no engine is running");
}

}  // namespace
}  // namespace hunt
