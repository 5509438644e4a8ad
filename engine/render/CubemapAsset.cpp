#include "engine/render/CubemapAsset.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace hunt {
namespace {

// A face decoded from its bytes, or white (logged, naming the cube map) when it cannot be.
Bitmap decodeFace(std::span<const uint8_t> bytes, int size, const std::string& cube, size_t f,
                  std::string why) {
    std::optional<Bitmap> face;
    if (why.empty()) face = Bitmap::decode(bytes, &why);
    if (face && (face->width != size || face->height != size)) {
        face.reset();
        why = "a face of another size than its header said";
    }
    if (face) return std::move(*face);
    Log::warning("cube map " + cube + ", face " + std::to_string(f) + ": " + why + "; drawn white");
    return Bitmap(size, size, {255, 255, 255, 255});
}

std::array<Bitmap, 6> decodeFiles(const std::array<std::string, 6>& files, int size, size_t limit,
                                  const std::string& cube) {
    std::array<Bitmap, 6> faces;
    for (size_t f = 0; f < files.size(); ++f) {
        std::string bytes, why;
        if (!readRegularFile(files[f], limit, bytes, why)) why = files[f] + ": cannot be read (" + why + ")";
        faces[f] = decodeFace({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, size,
                              cube, f, why);
    }
    return faces;
}

}  // namespace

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

std::unique_ptr<CubemapAsset> CubemapAsset::decodeFilesLater(std::array<std::string, 6> files,
                                                             int size, size_t maxFileBytes) {
    auto c = std::make_unique<CubemapAsset>(CubeMap());
    c->files_ = std::move(files);
    c->encodedSize_ = size;
    c->maxFileBytes_ = maxFileBytes;
    return c;
}

void CubemapAsset::decodeNow() const {
    const int size = encodedSize_;
    encodedSize_ = 0;
    if (!files_[0].empty()) {
        cube_->faces = decodeFiles(files_, size, maxFileBytes_, name());
        cube_->setReload([files = files_, size, limit = maxFileBytes_, cube = name()] {
            return decodeFiles(files, size, limit, cube);
        });
    } else {
        for (size_t f = 0; f < encoded_.size(); ++f) {
            cube_->faces[f] = decodeFace(encoded_[f], size, name(), f, "");
            encoded_[f] = {};
        }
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
