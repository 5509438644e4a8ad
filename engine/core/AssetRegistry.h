#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"

namespace hunt {

// A name that stays inside its asset folder: no separators, not hidden, not empty.
bool isPlainAssetName(std::string_view name);

// Assets by kind and name. A kind may have a loader that makes a missing asset on first use
// (templates from prefabs/<name>.json, sounds from their recipes, ...).
class AssetRegistry {
public:
    // Returns the asset, or null with a reason in `error`.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& name, std::string& error)>;

    AssetRegistry();
    ~AssetRegistry();

    void setDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
    const std::string& dataFolder() const { return dataFolder_; }

    void setLoader(const std::string& kind, Loader loader) { loaders_[kind] = std::move(loader); }
    // The loader of a kind (a copy, so a new loader can fall back on it), or an empty one.
    Loader loader(std::string_view kind) const {
        auto it = loaders_.find(kind);
        return it == loaders_.end() ? Loader{} : it->second;
    }
    Asset* add(std::unique_ptr<Asset> asset);
    // Finds or loads. Null (and a reason) when there is no such asset.
    Asset* find(std::string_view kind, std::string_view name, std::string* error = nullptr);
    template <class T>
    T* get(std::string_view name, std::string* error = nullptr) {
        return dynamic_cast<T*>(find(T::assetKindName(), name, error));
    }
    void clear();

private:
    std::string dataFolder_;
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::string, std::map<std::string, std::unique_ptr<Asset>, std::less<>>, std::less<>>
        assets_;
    int loading_ = 0;
};

}  // namespace hunt
