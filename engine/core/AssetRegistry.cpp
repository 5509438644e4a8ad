/*
 * Owns assets in a map by kind and name and hands out raw pointers to them. find() looks in the
 * map first, then asks the kind's loader and stores the result through add().
 */
#include "engine/core/AssetRegistry.h"

namespace hunt {

bool isPlainAssetName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

AssetRegistry::AssetRegistry() = default;

AssetRegistry::~AssetRegistry() { clear(); }

void AssetRegistry::clear() { assets_.clear(); }

Asset* AssetRegistry::add(std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    // An asset already held under this kind and name is destroyed here, and pointers to it go
    // stale.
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
        // loading_ counts loaders running inside one another: 17 may nest, and a further request
        // is taken for a cycle.
        why = std::string(kind) + " '" + std::string(name) + "' refers to itself";
    } else {
        ++loading_;
        std::unique_ptr<Asset> a = loader->second(std::string(name), why);
        --loading_;
        if (a) {
            // Filed under the requested name, so the next find() hits the map. A failed load is
            // not remembered and is tried again.
            a->setName(std::string(name));
            return add(std::move(a));
        }
        if (why.empty()) why = "no " + std::string(kind) + " named '" + std::string(name) + "'";
    }
    if (error) *error = why;
    return nullptr;
}

}  // namespace hunt
