/*
 * Owns assets by kind and name and loads missing ones on demand. find looks in the store first,
 * then asks the loader set for that kind and keeps what it returns, so later calls get the same
 * object. The constructor sets the loader for "Prefab", which wraps a scene file with a single
 * root.
 */
#include "engine/data/AssetRegistry.h"

#include "engine/data/Prefab.h"
#include "engine/data/SceneFile.h"

namespace hunt {

bool isPlainAssetName(std::string_view name) {
    // The name becomes part of a file path, so separators are refused, and so is a leading dot,
    // which rules out "..".
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

AssetRegistry::AssetRegistry() {
    setLoader("Prefab", [this](const std::string& name, std::string& error) -> std::unique_ptr<Asset> {
        if (!isPlainAssetName(name)) {
            error = "'" + name + "' is not a template name";
            return nullptr;
        }
        // With data folder "game" the name "Deer" gives "game/prefabs/Deer.json"; with none it
        // gives "prefabs/Deer.json".
        std::string file = (dataFolder_.empty() ? std::string("prefabs/") : dataFolder_ + "/prefabs/") +
                           name + ".json";
        SceneLoadResult r = SceneFile::load(file, name);
        if (!r.scene) {
            error = r.error;
            return nullptr;
        }
        if (r.scene->rootObjects().size() != 1) {
            error = file + ": a template file holds exactly one root object";
            return nullptr;
        }
        auto prefab = std::make_unique<Prefab>(std::move(r.scene));
        prefab->setName(name);
        return prefab;
    });
}

AssetRegistry::~AssetRegistry() { clear(); }

void AssetRegistry::clear() { assets_.clear(); }

Asset* AssetRegistry::add(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    // An asset already held under this kind and name is replaced and destroyed.
    assets_[asset->assetKind()][asset->name()] = std::move(asset);
    return raw;
}

Asset* AssetRegistry::find(std::string_view kind, std::string_view name, std::string* error) {
    auto byKind = assets_.find(kind);
    if (byKind != assets_.end()) {
        auto it = byKind->second.find(name);
        if (it != byKind->second.end()) return it->second.get();
    }
    auto loader = loaders_.find(kind);
    std::string why;
    if (loader == loaders_.end()) {
        why = "no " + std::string(kind) + " named '" + std::string(name) + "'";
    } else if (loading_ > 16) {
        // Loaders may call find again for assets they refer to. Seventeen loads can be nested; the
        // next is refused, which ends a circle of references.
        why = std::string(kind) + " '" + std::string(name) + "' refers to itself";
    } else {
        ++loading_;
        std::unique_ptr<Asset> a = loader->second(std::string(name), why);
        --loading_;
        if (a) {
            // add files the asset under its own name, so it must carry the requested one or the
            // next find would load it again.
            a->setName(std::string(name));
            return add(std::move(a));
        }
        if (why.empty()) why = "no " + std::string(kind) + " named '" + std::string(name) + "'";
    }
    if (error) *error = why;
    return nullptr;
}

}  // namespace hunt
