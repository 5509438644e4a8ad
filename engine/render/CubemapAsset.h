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

    // Six encoded faces (PNG or JPEG, in CubeMap's order) whose headers the caller has checked:
    // square, of `size` pixels, within the decoder's limits. They are decoded when the cube map
    // is first asked for (cubeMap(), edit()); a face whose pixels then fail to decode is logged,
    // naming the cube map, and reads white.
    static std::unique_ptr<CubemapAsset> decodeLater(std::array<std::vector<uint8_t>, 6> faces,
                                                     int size);
    // The same from six files (none larger than maxFileBytes) whose headers the caller has
    // checked, read when the cube map is first asked for. Nothing of them is held until then,
    // and the decoded faces can be let go once drawn (CubeMap::releasePixels): they are read
    // again from the files if asked for after that.
    static std::unique_ptr<CubemapAsset> decodeFilesLater(std::array<std::string, 6> files, int size,
                                                          size_t maxFileBytes);

    // Built-in cube maps: "Sky" (day sky gradient), "Overcast", "Dusk", "Night". Null otherwise.
    static std::unique_ptr<CubemapAsset> procedural(std::string_view name);

private:
    void decodeNow() const;

    std::shared_ptr<CubeMap> cube_;
    std::shared_ptr<const CubeMap> view_;
    mutable std::array<std::vector<uint8_t>, 6> encoded_;  // faces still to decode into cube_
    mutable int encodedSize_ = 0;                          // their size; 0 once decoded
    std::array<std::string, 6> files_;                     // or the files they are read from
    size_t maxFileBytes_ = 0;
};

}  // namespace hunt
