/*
 * Bakes into a scratch folder beside the output folder, then moves the results across and sweeps
 * out leftovers. The engine lives only in the inner block, so it is gone before any file is moved.
 * The names gathered while the scenes load drive both later steps: what is moved and what is kept.
 * A failure returns before the sweep, so a failed run removes no old cache from the output folder.
 */
#include "app/ShippedNavmesh.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

namespace hunt {

std::vector<std::string> bakeShippedNavmeshes(const std::string& packagedFolder,
                                              const std::string& outFolder, std::string& error) {
    namespace fs = std::filesystem;
    // Baked in a scratch folder, so the files in outFolder are only ever whole new bakes.
    const fs::path scratch =
        fs::path(outFolder).parent_path() / (fs::path(outFolder).filename().string() + ".new");
    std::error_code ec;
    fs::remove_all(scratch, ec);
    std::vector<std::string> used;
    {
        Statics::global().reset();
        Engine engine;
        EngineServices services;
        services.navCacheFolder = scratch.string();
        // With shipped caches on, a scene could read its old mesh and leave no new file in scratch
        // to move.
        services.shippedNavmesh = false;
        setUpEngine(engine, packagedFolder, std::move(services));
        NavSystem* nav = NavSystem::find(engine);
        for (const BuildEntry& entry : engine.scenes().buildList()) {
            if (!engine.scenes().loadNow(entry.name)) {
                error = "cannot load the scene " + entry.name;
                return {};
            }
            if (nav->mesh()) used.push_back(nav->meshCacheName());
        }
        Statics::global().reset();
    }
    fs::create_directories(outFolder, ec);
    if (ec) {
        error = "cannot make " + outFolder + ": " + ec.message();
        return {};
    }
    std::sort(used.begin(), used.end());
    // Scenes can share one cache name; a duplicate left in would make the second rename fail, its
    // source already moved.
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (const std::string& name : used) {
        fs::rename(scratch / name, fs::path(outFolder) / name, ec);
        if (ec) {
            error = "cannot write " + (fs::path(outFolder) / name).string() + ": " + ec.message();
            return {};
        }
    }
    fs::remove_all(scratch, ec);
    for (const auto& file : fs::directory_iterator(outFolder, ec)) {
        const std::string name = file.path().filename().string();
        // Only names starting with navmesh- are candidates, so other files in the folder stay.
        if (name.rfind("navmesh-", 0) == 0 &&
            std::find(used.begin(), used.end(), name) == used.end())
            fs::remove(file.path(), ec);
    }
    return used;
}

}  // namespace hunt
