#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/render/Bitmap.h"

namespace hunt {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Linear, Nearest };

// An image with sampling settings. The renderer caches the GPU copy by id() and version():
// call markChanged() after editing the pixels.
class Texture {
public:
    Texture();
    explicit Texture(Bitmap image);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    Texture(Texture&&) noexcept = default;
    Texture& operator=(Texture&&) noexcept = default;

    Bitmap image;
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    bool mipmaps = true;

    int width() const { return image.width; }
    int height() const { return image.height; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    void markChanged() { ++version_; }

    // Decodes PNG or JPEG bytes with the size limits of Bitmap::decode.
    static std::optional<Texture> decode(std::span<const uint8_t> bytes,
                                         std::string* error = nullptr);

private:
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace hunt
