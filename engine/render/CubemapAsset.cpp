/*
 * Wraps a cube map as an asset, either ready at once or decoded from six files on first use. A
 * nonzero encodedSize_ means decoding is still due; cubeMap() and edit() then call decodeNow(),
 * which fills the faces and installs a reload that reads the same files again.
 */
#include "engine/render/CubemapAsset.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace hunt {
namespace {

// The six faces read from their files and decoded; a face that cannot be read or decoded, or
// is not of `size`, reads white and is logged, naming the cube map.
std::array<Bitmap, 6> decodeFiles(const std::array<std::string, 6>& files, int size, size_t limit,
                                  const std::string& cube) {
    std::array<Bitmap, 6> faces;
    for (size_t f = 0; f < files.size(); ++f) {
        std::string bytes, why;
        std::optional<Bitmap> face;
        if (readRegularFile(files[f], limit, bytes, why))
            face = Bitmap::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &why);
        else
            why = files[f] + ": cannot be read (" + why + ")";
        // Every face must match `size`, because the file may differ by now from the header that
        // was checked earlier. A mismatch takes the same white fallback as a failed read.
        if (face && (face->width != size || face->height != size)) {
            face.reset();
            why = "a face of another size than its header said";
        }
        if (!face) {
            Log::warning("cube map " + cube + ", face " + std::to_string(f) + ": " + why + "; drawn white");
            face = Bitmap(size, size, {255, 255, 255, 255});
        }
        faces[f] = std::move(*face);
    }
    return faces;
}

}  // namespace

CubemapAsset::CubemapAsset()
    : CubemapAsset(CubeMap::fromGradient(8, Color::white(), Color::white(), Color::white())) {}

// view_ points at the same object as cube_ but const, so later decoding or edits show through
// pointers already handed out.
CubemapAsset::CubemapAsset(CubeMap cube)
    : cube_(std::make_shared<CubeMap>(std::move(cube))), view_(cube_) {}

std::unique_ptr<CubemapAsset> CubemapAsset::decodeFilesLater(std::array<std::string, 6> files,
                                                             int size, size_t maxFileBytes) {
    // The map starts with empty faces; the nonzero size set below is what marks it as pending.
    auto c = std::make_unique<CubemapAsset>(CubeMap());
    c->files_ = std::move(files);
    c->encodedSize_ = size;
    c->maxFileBytes_ = maxFileBytes;
    return c;
}

void CubemapAsset::decodeNow() const {
    const int size = encodedSize_;
    // Cleared whether or not the files decode, so failed faces stay white and later calls do not
    // retry them.
    encodedSize_ = 0;
    cube_->faces = decodeFiles(files_, size, maxFileBytes_, name());
    // Captures copies rather than `this`, because the shared cube map can outlive the asset and
    // still need to reload.
    cube_->setReload([files = files_, size, limit = maxFileBytes_, cube = name()] {
        return decodeFiles(files, size, limit, cube);
    });
    // The new version tells users caching by id and version that the empty faces were replaced.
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
    // Names match exactly, including case; "sky" finds nothing.
    for (const Look& l : kLooks)
        if (name == l.name)
            return std::make_unique<CubemapAsset>(CubeMap::fromGradient(64, l.top, l.horizon, l.bottom));
    return nullptr;
}

}  // namespace hunt
