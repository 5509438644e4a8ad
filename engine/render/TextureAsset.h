#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace hunt {

// A texture that scenes and materials name. The pixels are shared with the draw list; after
// editing them through edit(), call markChanged() on the texture.
class TextureAsset : public Asset {
    HUNT_ASSET("Texture")
public:
    TextureAsset();
    explicit TextureAsset(Texture texture);

    const std::shared_ptr<const Texture>& texture() const { return view_; }
    Texture& edit() { return *texture_; }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }

    // PNG or JPEG bytes, within the decoder's size limits. Null with a reason.
    static std::unique_ptr<TextureAsset> decode(std::span<const uint8_t> bytes, std::string* error);
    // Built-in textures made by code: "White", "Black", "Gray", "Gradient" (white top to black
    // bottom), "SkyGradient", "Noise", "GrassNoise", "BarkNoise", "RockNoise", "WaterNoise",
    // "DirtNoise". Null for any other name.
    static std::unique_ptr<TextureAsset> procedural(std::string_view name);

private:
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<const Texture> view_;
};

}  // namespace hunt
