/*
 * Gives textures the identity a GPU cache goes by: a new or copied texture takes a fresh id, while
 * assigning to an existing one keeps its id and raises its version.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace hunt {

uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1);
}

Texture::Texture() : id_(nextTextureId()) {}
Texture::Texture(Bitmap img) : image(std::move(img)), id_(nextTextureId()) {}
Texture::Texture(const Texture& o)
    : image(o.image), wrap(o.wrap), filter(o.filter), mipmaps(o.mipmaps), id_(nextTextureId()) {}

Texture& Texture::operator=(const Texture& o) {
    if (this != &o) {
        image = o.image;
        wrap = o.wrap;
        filter = o.filter;
        mipmaps = o.mipmaps;
        // The id stays, so only the new version shows that the pixels differ.
        markChanged();
    }
    return *this;
}

std::optional<Texture> Texture::decode(std::span<const uint8_t> bytes, std::string* error) {
    auto img = Bitmap::decode(bytes, error);
    if (!img) return std::nullopt;
    return Texture(std::move(*img));
}

}  // namespace hunt
