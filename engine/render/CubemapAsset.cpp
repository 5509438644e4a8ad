#include "engine/render/CubemapAsset.h"

#include "engine/core/Log.h"

namespace hunt {

CubemapAsset::CubemapAsset()
    : CubemapAsset(CubeMap::fromGradient(8, Color::white(), Color::white(), Color::white())) {}

CubemapAsset::CubemapAsset(CubeMap cube)
    : cube_(std::make_shared<CubeMap>(std::move(cube))), view_(cube_) {}

std::unique_ptr<CubemapAsset> CubemapAsset::decodeLater(std::array<std::vector<uint8_t>, 6> faces,
                                                        int size) {
    auto c = std::make_unique<CubemapAsset>(CubeMap());
    c->encoded_ = std::move(faces);
    c->encodedSize_ = size;
    return c;
}

void CubemapAsset::decodeNow() const {
    const int size = encodedSize_;
    encodedSize_ = 0;
    for (size_t f = 0; f < encoded_.size(); ++f) {
        std::string why;
        std::optional<Bitmap> face = Bitmap::decode(encoded_[f], &why);
        encoded_[f] = {};
        if (face && (face->width != size || face->height != size)) {
            face.reset();
            why = "a face of another size than its header said";
        }
        if (!face) {
            Log::warning("cube map " + name() + ", face " + std::to_string(f) + ": " + why +
                         "; drawn white");
            face = Bitmap(size, size, {255, 255, 255, 255});
        }
        cube_->faces[f] = std::move(*face);
    }
    cube_->markChanged();
}

std::unique_ptr<CubemapAsset> CubemapAsset::procedural(std::string_view name) {
    struct Look {
        const char* name;
        Color top, horizon, bottom;
    };
    static constexpr Look kLooks[] = {
        {"Sky", {0.23f, 0.42f, 0.75f, 1}, {0.75f, 0.82f, 0.90f, 1}, {0.35f, 0.35f, 0.33f, 1}},
        {"Overcast", {0.55f, 0.58f, 0.62f, 1}, {0.75f, 0.77f, 0.80f, 1}, {0.30f, 0.30f, 0.29f, 1}},
        {"Dusk", {0.20f, 0.22f, 0.45f, 1}, {0.95f, 0.55f, 0.30f, 1}, {0.18f, 0.14f, 0.12f, 1}},
        {"Night", {0.01f, 0.02f, 0.06f, 1}, {0.06f, 0.08f, 0.15f, 1}, {0.02f, 0.02f, 0.02f, 1}},
    };
    for (const Look& l : kLooks)
        if (name == l.name)
            return std::make_unique<CubemapAsset>(CubeMap::fromGradient(64, l.top, l.horizon, l.bottom));
    return nullptr;
}

}  // namespace hunt
