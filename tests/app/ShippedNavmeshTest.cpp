// The navmesh caches in assets/navmesh: every scene of the build list that has a navmesh finds
// its own there (so a player's first load bakes nothing), nothing else lies there, and each file
// is byte for byte what the bake tool writes. After a change to a scene's ground or to the bake:
// build/bin/hunt_bake_navmesh, and commit assets/navmesh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/EngineSetup.h"
#include "app/ShippedNavmesh.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = HUNT_SOURCE_DIR "/assets/navmesh";
constexpr const char* kRedo = "; run build/bin/hunt_bake_navmesh and commit assets/navmesh";

std::set<std::string> filesIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir, ec))
        names.insert(f.path().filename().string());
    return names;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ShippedNavmesh, EveryScenesFirstLoadReadsItsMeshFromThePackagedFolder) {
    Log::setQuiet(true);
    Statics::global().reset();
    std::set<std::string> used;
    {
        Engine engine;
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", {});  // no writable cache at all
        NavSystem* nav = NavSystem::find(engine);
        for (const BuildEntry& entry : engine.scenes().buildList()) {
            SCOPED_TRACE(entry.name);
            ASSERT_TRUE(engine.scenes().loadNow(entry.name));
            if (!nav->mesh()) continue;
            EXPECT_TRUE(nav->mesh()->loadedFromShippedCache())
                << "no shipped navmesh for " << entry.name << kRedo;
            used.insert(nav->meshCacheName());
        }
        EXPECT_EQ(nav->bakeCount(), 0);
        EXPECT_FALSE(used.empty()) << "the hunting scene has a navmesh";
    }
    Statics::global().reset();
    Log::setQuiet(false);
    EXPECT_EQ(filesIn(kShipped), used) << "files no scene uses" << kRedo;
}

TEST(ShippedNavmesh, IsWhatTheBakeToolWrites) {
    const fs::path out =
        fs::temp_directory_path() / ("hunt-shipped-navmesh-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    std::ofstream(out / "navmesh-0000000000000000.bin") << "a stale cache";
    Log::setQuiet(true);
    std::string error;
    const std::vector<std::string> written =
        bakeShippedNavmeshes(HUNT_SOURCE_DIR "/assets", out.string(), error);
    Log::setQuiet(false);
    EXPECT_EQ(error, "");
    EXPECT_EQ(filesIn(out), filesIn(kShipped))
        << "the stale file is gone, every scene's is there" << kRedo;
    for (const std::string& name : written)
        EXPECT_EQ(bytesOf(out / name), bytesOf(kShipped / name)) << name << kRedo;
    fs::remove_all(out);
}

}  // namespace
}  // namespace hunt
