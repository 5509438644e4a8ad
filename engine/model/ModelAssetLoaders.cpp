/*
 * Registers a loader for models and wraps the ones already present for meshes, materials, textures
 * and clips, so that a name without an asset of its own can be served from a model. Each wrapper
 * keeps the loader it replaces and differs in when it asks that one: first, last or only for
 * certain names. The model itself comes through the registry, which leads back to the "Model"
 * loader here.
 */
#include "engine/model/ModelAssetLoaders.h"

#include <filesystem>

#include "engine/core/AssetRegistry.h"
#include "engine/model/GltfFile.h"
#include "engine/model/ModelAsset.h"

namespace hunt {

namespace {

// Accepts 1 to 128 ASCII letters, digits, '_', '-', '.' and spaces, not starting with a dot. No
// slash passes, so a name is always a single file name inside the models folder.
bool usableName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

// With no data folder set the path stays relative, so it is looked up from the working directory.
std::string inFolder(const AssetRegistry& assets, const std::string& sub) {
    return assets.dataFolder().empty() ? sub : assets.dataFolder() + "/" + sub;
}

// Writes `error` only on failure, so a caller's message survives a successful lookup.
ModelAsset* model(AssetRegistry& assets, const std::string& name, std::string& error) {
    std::string why;
    ModelAsset* m = assets.get<ModelAsset>(name, &why);
    if (!m) error = why;
    return m;
}

// Rebuilds the clip curve by curve: addCurve makes the slot for a path and property, and the
// assignment fills it. The length is carried over explicitly, after the curves.
std::unique_ptr<AnimationClip> copyClip(const AnimationClip& src) {
    auto clip = std::make_unique<AnimationClip>(src.name(), src.wrapMode);
    for (const ClipCurve& c : src.curves()) clip->addCurve(c.path, c.property) = c;
    clip->setLength(src.length());
    return clip;
}

}  // namespace

void installModelAssetLoaders(AssetRegistry& assets) {
    AssetRegistry* reg = &assets;
    // The loaders hold a pointer to the registry, so it must stay at the same address for as long
    // as they can be called.
    assets.setLoader("Model", [reg](const std::string& name, std::string& error)
                                  -> std::unique_ptr<Asset> {
        if (!usableName(name)) {
            error = "'" + name + "' is not a usable model name";
            return nullptr;
        }
        const std::string file = inFolder(*reg, "models/" + name + ".glb");
        if (!std::filesystem::is_regular_file(file)) {
            error = "no Model named '" + name + "' (no " + file + ")";
            return nullptr;
        }
        return GltfFile::load(file, error);
    });

    // Fetched before setLoader replaces it; fetched later it would be the wrapper itself, calling
    // itself without end. It may be empty, hence the checks before each call. The three kinds
    // below do the same.
    AssetRegistry::Loader meshes = assets.loader("Mesh");
    assets.setLoader("Mesh", [reg, meshes](const std::string& name, std::string& error)
                                 -> std::unique_ptr<Asset> {
        // The earlier loader goes first here; if it fails, its message gives way to the model's.
        if (meshes)
            if (auto m = meshes(name, error)) return m;
        ModelAsset* mdl = model(*reg, name, error);
        if (!mdl) return nullptr;
        if (mdl->meshes.empty()) {
            error = "model '" + name + "' has no mesh";
            return nullptr;
        }
        return std::make_unique<MeshAsset>(mdl->meshes[0]->mesh());
    });

    AssetRegistry::Loader materials = assets.loader("Material");
    assets.setLoader("Material", [reg, materials](const std::string& name, std::string& error)
                                     -> std::unique_ptr<Asset> {
        const bool ownFile =
            std::filesystem::is_regular_file(inFolder(*reg, "materials/" + name + ".json"));
        // Unlike Mesh, the earlier loader goes first only when the material has its own JSON file
        // or the name could not be a model's. Otherwise the model is tried before it, and it gets
        // the last word below.
        if (materials && (ownFile || !usableName(name))) return materials(name, error);
        ModelAsset* mdl = model(*reg, name, error);
        if (!mdl || mdl->materials.empty()) {
            if (mdl) error = "model '" + name + "' has no material";
            return materials ? materials(name, error) : nullptr;
        }
        return mdl->materials[0]->copy();
    });

    AssetRegistry::Loader textures = assets.loader("Texture");
    assets.setLoader("Texture", [reg, textures](const std::string& name, std::string& error)
                                    -> std::unique_ptr<Asset> {
        // The earlier loader's message is kept apart, so that it is the one reported when no model
        // file has this name either.
        std::string own;
        if (textures)
            if (auto t = textures(name, own)) return t;
        const bool modelFile =
            usableName(name) && std::filesystem::is_regular_file(inFolder(*reg, "models/" + name + ".glb"));
        if (!modelFile) {
            error = own;
            return nullptr;
        }
        ModelAsset* mdl = model(*reg, name, error);
        if (!mdl) return nullptr;
        // Goes through the materials, not the textures list: the first material that has a main
        // texture decides, even if earlier ones have none.
        for (const auto& m : mdl->materials)
            if (const TextureAsset* t = m->mainTexture.get()) return t->copy();
        error = "model '" + name + "' has no texture";
        return nullptr;
    });

    AssetRegistry::Loader clips = assets.loader("AnimationClip");
    assets.setLoader("AnimationClip", [reg, clips](const std::string& name, std::string& error)
                                          -> std::unique_ptr<Asset> {
        // Splits at the first dot, so "wolf.Run.Fast" means clip "Run.Fast" of model "wolf". A
        // name without a dot, or with a JSON file of its own, goes to the earlier loader.
        const size_t dot = name.find('.');
        const bool ownFile = std::filesystem::is_regular_file(inFolder(*reg, "anim/" + name + ".json"));
        if (dot == std::string::npos || ownFile) return clips ? clips(name, error) : nullptr;
        ModelAsset* mdl = model(*reg, name.substr(0, dot), error);
        if (!mdl) return nullptr;
        const AnimationClip* c = mdl->clip(name.substr(dot + 1));
        if (!c) {
            error = "model '" + name.substr(0, dot) + "' has no clip '" + name.substr(dot + 1) + "'";
            return nullptr;
        }
        return copyClip(*c);
    });
}

}  // namespace hunt
