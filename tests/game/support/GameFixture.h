#pragma once
// A headless engine set up as the program sets it up, with a store and an analytics service in
// memory, and the game's statics back at their process-start values.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/prefs/Prefs.h"

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        hunt::Statics::global().reset();
        // Navigation meshes are cached where every test process finds them: the hunting scene's
        // is baked once, not at every load.
        hunt::EngineServices services;
        services.navCacheFolder = (std::filesystem::temp_directory_path() / "hunt_tests_navmesh").string();
        hunt::setUpEngine(engine, HUNT_SOURCE_DIR "/assets", std::move(services));
        hunt::Log::takeRecent();
    }
    ~GameFixture() override { hunt::Statics::global().reset(); }

    hunt::AnalyticsService& analytics() { return *engine.system<hunt::AnalyticsService>(); }
    hunt::PrefStore& prefs() { return engine.system<hunt::PrefsSystem>()->store(); }
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    bool logged(const std::string& line) {
        for (const auto& l : hunt::Log::takeRecent())
            if (l == line) return true;
        return false;
    }

    hunt::Engine engine;
};
