/*
 * Connects a running engine to the files on disk: the scene manager gets SceneFile::load as its
 * reader, and the asset registry gets a "Prefab" loader that reads a one-root scene file and wraps
 * it.
 */
#include "engine/data/FileLoaders.h"

#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"

namespace hunt {

void installFileLoaders(Engine& engine) {
    engine.scenes().setSceneReader(
        [](const std::string& file, const std::string& name) { return SceneFile::load(file, name); });
    AssetRegistry& assets = engine.assets();
    assets.setLoader("Prefab", [&assets](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        if (!isPlainAssetName(name)) {
            error = "'" + name + "' is not a template name";
            return nullptr;
        }
        // Read at each load, so a data folder set after installation still counts.
        const std::string& folder = assets.dataFolder();
        std::string file = (folder.empty() ? std::string("prefabs/") : folder + "/prefabs/") + name + ".json";
        SceneLoadResult r = SceneFile::load(file, name);
        if (!r.scene) {
            error = r.error;
            return nullptr;
        }
        // Checked before the scene is moved into the Prefab; on failure the loaded scene is
        // dropped with r.
        if (r.scene->rootObjects().size() != 1) {
            error = file + ": a template file holds exactly one root object";
            return nullptr;
        }
        auto prefab = std::make_unique<Prefab>(std::move(r.scene));
        prefab->setName(name);
        return prefab;
    });
}

}  // namespace hunt
