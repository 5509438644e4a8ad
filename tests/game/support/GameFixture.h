#pragma once
// A headless engine set up as the program sets it up, with a store and an analytics service in
// memory, and the game's statics back at their process-start values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
        hunt::EngineServices services;
        services.navCacheFolder = navCacheFolder();
        hunt::setUpEngine(engine, HUNT_SOURCE_DIR "/assets", std::move(services));
        hunt::Log::takeRecent();
    }
    ~GameFixture() override { hunt::Statics::global().reset(); }

    // One navigation cache for the whole test program, as a player's data folder keeps one: the
    // hunting landscape is baked by the first test that loads it and read back by the rest.
    static std::string navCacheFolder() {
        struct Folder {
            std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                        ("hunt-test-navcache-" + std::to_string(static_cast<long>(::getpid())));
            Folder() { std::filesystem::create_directories(dir); }
            ~Folder() {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        };
        static const Folder folder;
        return folder.dir.string();
    }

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
