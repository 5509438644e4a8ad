#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    const std::shared_ptr<const Texture>& texture() const {
        if (!decoded()) decodeNow();
        return view_;
    }
    Texture& edit() {
        if (!decoded()) decodeNow();
        return *texture_;
    }
    int width() const { return decoded() ? texture_->width() : laterWidth_; }
    int height() const { return decoded() ? texture_->height() : laterHeight_; }
    // False while the pixels of a decodeLater or makeLater texture have not been asked for.
    bool decoded() const { return encoded_.empty() && file_.empty() && !make_; }
    // A texture of its own with the same pixels, still to be decoded when this one is.
    std::unique_ptr<TextureAsset> copy() const;

    // PNG or JPEG bytes, within the decoder's size limits. Null with a reason.
    static std::unique_ptr<TextureAsset> decode(std::span<const uint8_t> bytes, std::string* error);
    // The same, with only the header read now (its size checked against the limits) and the
    // pixels decoded the first time they are asked for (texture(), edit()), so a texture that
    // is never drawn is never decoded. Pixels that then fail to decode are logged, naming the
    // texture, and it reads as a white pixel.
    static std::unique_ptr<TextureAsset> decodeLater(std::span<const uint8_t> bytes,
                                                     std::string* error);
    // The same from a file (PNG or JPEG, no larger than maxBytes), which is read now for its
    // header and again when the pixels are first asked for; nothing of it is held till then.
    static std::unique_ptr<TextureAsset> decodeFileLater(const std::string& path, size_t maxBytes,
                                                         std::string* error);
    // The same for an image stored inside a larger file (a model's), `length` bytes from
    // `offset`: `bytesNow` are those bytes as read now, whose header is checked; the file is read
    // again for them when the pixels are first asked for.
    static std::unique_ptr<TextureAsset> decodeFileRangeLater(const std::string& path, uint64_t offset,
                                                              std::span<const uint8_t> bytesNow,
                                                              std::string* error);
    // Pixels of `width` x `height` made by `make` the first time they are asked for.
    static std::unique_ptr<TextureAsset> makeLater(int width, int height, std::function<Texture()> make);
    // Built-in textures made by code: "White", "Black", "Gray", "Gradient" (white top to black
    // bottom), "SkyGradient", "Noise", "GrassNoise", "BarkNoise", "RockNoise", "WaterNoise",
    // "DirtNoise". Null for any other name. All but the one-pixel ones are made the first time
    // their pixels are asked for (a level draws few of them).
    static std::unique_ptr<TextureAsset> procedural(std::string_view name);

private:
    void decodeNow() const;

    std::shared_ptr<Texture> texture_;
    std::shared_ptr<const Texture> view_;
    mutable std::vector<uint8_t> encoded_;      // bytes still to decode into texture_
    mutable std::string file_;                  // or the file they are in
    size_t maxFileBytes_ = 0;
    uint64_t fileOffset_ = 0;
    size_t fileLength_ = 0;  // 0: the whole file
    mutable std::function<Texture()> make_;     // or the making still to run
    int laterWidth_ = 0, laterHeight_ = 0;      // the size of either
};

}  // namespace hunt
