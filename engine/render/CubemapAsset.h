#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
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

    const std::shared_ptr<const CubeMap>& cubeMap() const {
        if (encodedSize_) decodeNow();
        return view_;
    }
    // The faces to change (then markChanged()); from now on they are kept, not read again.
    CubeMap& edit() {
        if (encodedSize_) decodeNow();
        cube_->whole();
        cube_->setReload(nullptr);
        return *cube_;
    }
    int size() const { return encodedSize_ ? encodedSize_ : cube_->size(); }
    bool decoded() const { return encodedSize_ == 0; }

    // Six files of encoded faces (PNG or JPEG, in CubeMap's order, none larger than
    // maxFileBytes) whose headers the caller has checked: square, of `size` pixels, within the
    // decoder's limits. They are read and decoded when the cube map is first asked for
    // (cubeMap(), edit()), and nothing of them is held till then; a face whose file then cannot
    // be read or decoded is logged, naming the cube map, and reads white. The decoded faces can
    // be let go once drawn (CubeMap::releasePixels): they are read from the files again if asked
    // for after that.
    static std::unique_ptr<CubemapAsset> decodeFilesLater(std::array<std::string, 6> files, int size,
                                                          size_t maxFileBytes);

    // Built-in cube maps: "Sky" (day sky gradient), "Overcast", "Dusk", "Night". Null otherwise.
    static std::unique_ptr<CubemapAsset> procedural(std::string_view name);

private:
    void decodeNow() const;

    std::shared_ptr<CubeMap> cube_;
    std::shared_ptr<const CubeMap> view_;
    std::array<std::string, 6> files_;  // the faces still to read and decode into cube_
    mutable int encodedSize_ = 0;       // their size; 0 once decoded
    size_t maxFileBytes_ = 0;
};

}  // namespace hunt
