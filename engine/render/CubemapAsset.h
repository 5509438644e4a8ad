#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/render/CubeMap.h"

namespace hunt {

// A cube map that materials name (the "_Cube" reflection slot, cube-map skies).
class CubemapAsset : public Asset {
    HUNT_ASSET("Cubemap")
public:
    CubemapAsset();
    explicit CubemapAsset(CubeMap cube);

    const std::shared_ptr<const CubeMap>& cubeMap() const { return view_; }
    CubeMap& edit() { return *cube_; }
    int size() const { return cube_->size(); }

    // Built-in cube maps: "Sky" (day sky gradient), "Overcast", "Dusk", "Night". Null otherwise.
    static std::unique_ptr<CubemapAsset> procedural(std::string_view name);

private:
    std::shared_ptr<CubeMap> cube_;
    std::shared_ptr<const CubeMap> view_;
};

}  // namespace hunt
