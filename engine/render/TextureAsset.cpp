/*
 * Holds a texture whose pixels are either present or still to come from encoded bytes, a file,
 * part of a file or a function. The factories ending in Later record the source and the expected
 * size around an empty texture. The first texture() or edit() runs decodeNow(), which fills that
 * same texture object and clears the source, and the cleared source is what decoded() reads as
 * done. procedural() picks built-in textures by name, mostly through makeLater().
 */
#include "engine/render/TextureAsset.h"

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/content/TextureFactory.h"

namespace hunt {

TextureAsset::TextureAsset() : TextureAsset(TextureFactory::solid(Color::white())) {}

// view_ shares the object texture_ owns, so pixels filled in later show through pointers already
// handed out. It is initialised from texture_, which therefore has to stay declared first.
TextureAsset::TextureAsset(Texture texture)
    : texture_(std::make_shared<Texture>(std::move(texture))), view_(texture_) {}

std::unique_ptr<TextureAsset> TextureAsset::decode(std::span<const uint8_t> bytes,
                                                   std::string* error) {
    std::optional<Texture> t = Texture::decode(bytes, error);
    if (!t) return nullptr;
    return std::make_unique<TextureAsset>(std::move(*t));
}

std::unique_ptr<TextureAsset> TextureAsset::decodeLater(std::span<const uint8_t> bytes,
                                                        std::string* error) {
    int w = 0, h = 0;
    if (!Bitmap::probe(bytes, w, h, error)) return nullptr;
    auto t = std::make_unique<TextureAsset>(Texture());
    // The bytes are copied, so the caller's buffer may go once this returns.
    t->encoded_.assign(bytes.begin(), bytes.end());
    t->laterWidth_ = w;
    t->laterHeight_ = h;
    return t;
}

// Only the path is kept after the header check, so the file has to stay readable until the pixels
// are asked for; if it is gone by then, the texture turns white with a warning.
std::unique_ptr<TextureAsset> TextureAsset::decodeFileLater(const std::string& path, size_t maxBytes,
                                                            std::string* error) {
    std::string bytes, why;
    if (!readRegularFile(path, maxBytes, bytes, why)) {
        if (error) *error = "cannot be read (" + why + ")";
        return nullptr;
    }
    int w = 0, h = 0;
    if (!Bitmap::probe({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, w, h, error))
        return nullptr;
    auto t = std::make_unique<TextureAsset>(Texture());
    t->file_ = path;
    t->maxFileBytes_ = maxBytes;
    t->laterWidth_ = w;
    t->laterHeight_ = h;
    return t;
}

std::unique_ptr<TextureAsset> TextureAsset::decodeFileRangeLater(const std::string& path, uint64_t offset,
                                                                 std::span<const uint8_t> bytesNow,
                                                                 std::string* error) {
    int w = 0, h = 0;
    if (!Bitmap::probe(bytesNow, w, h, error)) return nullptr;
    auto t = std::make_unique<TextureAsset>(Texture());
    t->file_ = path;
    t->fileOffset_ = offset;
    // A length other than zero is what makes decodeNow() read a range instead of the whole file,
    // and maxFileBytes_ plays no part then.
    t->fileLength_ = bytesNow.size();
    t->laterWidth_ = w;
    t->laterHeight_ = h;
    return t;
}

// The given size is reported until the pixels exist, and the made image's own size after that, so
// the two should agree.
std::unique_ptr<TextureAsset> TextureAsset::makeLater(int width, int height, std::function<Texture()> make) {
    auto t = std::make_unique<TextureAsset>(Texture());
    t->make_ = std::move(make);
    t->laterWidth_ = width;
    t->laterHeight_ = height;
    return t;
}

// The Texture copy takes a new id, so the two assets are cached apart. Any pending source is
// copied along with it, and each asset then decodes for itself.
std::unique_ptr<TextureAsset> TextureAsset::copy() const {
    auto t = std::make_unique<TextureAsset>(*texture_);
    t->encoded_ = encoded_;
    t->file_ = file_;
    t->maxFileBytes_ = maxFileBytes_;
    t->fileOffset_ = fileOffset_;
    t->fileLength_ = fileLength_;
    t->make_ = make_;
    t->laterWidth_ = laterWidth_;
    t->laterHeight_ = laterHeight_;
    return t;
}

void TextureAsset::decodeNow() const {
    if (make_) {
        // Taken out before it runs, so decoded() is already true during the call and the function
        // runs once. The explicit null is needed because a moved-from std::function is left in an
        // unspecified state.
        auto make = std::move(make_);
        make_ = nullptr;
        Texture made = make();
        // Moved over member by member: assigning the whole Texture would also replace this one's
        // id and version.
        texture_->image = std::move(made.image);
        texture_->wrap = made.wrap;
        texture_->filter = made.filter;
        texture_->mipmaps = made.mipmaps;
        texture_->markChanged();
        return;
    }
    std::string why;
    std::optional<Bitmap> image;
    if (!file_.empty()) {
        std::string bytes;
        const bool read = fileLength_ ? readFileRange(file_, fileOffset_, fileLength_, bytes, why)
                                      : readRegularFile(file_, maxFileBytes_, bytes, why);
        if (read)
            image = Bitmap::decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &why);
        else
            why = file_ + ": cannot be read (" + why + ")";
        // Cleared whether or not the read worked, so a failure is logged once and not tried again
        // at each request. The message above needs the path, so this comes after it.
        file_.clear();
    } else {
        image = Bitmap::decode(encoded_, &why);
        encoded_ = {};
    }
    if (!image) {
        Log::warning("texture " + name() + ": " + why + "; drawn white");
        // From here width() and height() give the size of the white image, no longer the one read
        // from the header.
        image = TextureFactory::solid(Color::white()).image;
    }
    texture_->image = std::move(*image);
    // Raises the version so that a GPU copy made from the earlier contents is replaced.
    texture_->markChanged();
}

namespace {
struct NoiseLook {
    const char* name;
    uint32_t seed;
    int cells, octaves;
    Color dark, light;
};
// Each row supplies the arguments for one valueNoise() call; a new noise texture needs only a new
// row with a name not tested earlier in procedural().
constexpr NoiseLook kNoise[] = {
    {"Noise", 1, 8, 4, {0, 0, 0, 1}, {1, 1, 1, 1}},
    {"GrassNoise", 2, 16, 4, {0.18f, 0.30f, 0.10f, 1}, {0.38f, 0.52f, 0.20f, 1}},
    {"BarkNoise", 3, 6, 3, {0.22f, 0.15f, 0.09f, 1}, {0.42f, 0.31f, 0.20f, 1}},
    {"RockNoise", 4, 10, 5, {0.35f, 0.34f, 0.32f, 1}, {0.62f, 0.60f, 0.57f, 1}},
    {"WaterNoise", 5, 6, 3, {0.10f, 0.25f, 0.35f, 1}, {0.25f, 0.45f, 0.55f, 1}},
    {"DirtNoise", 6, 12, 4, {0.28f, 0.20f, 0.12f, 1}, {0.48f, 0.37f, 0.25f, 1}},
    {"PolymerNoise", 7, 32, 2, {0.42f, 0.42f, 0.42f, 1}, {0.58f, 0.58f, 0.58f, 1}},
};
}  // namespace

// Each call makes a separate asset, so asking twice for one name gives two textures with different
// ids. The sizes passed to makeLater() repeat those inside the function and must be changed
// together: "Gradient" reports 4 x 64 before it is made and is then made at 4 x 64.
std::unique_ptr<TextureAsset> TextureAsset::procedural(std::string_view name) {
    if (name == "White") return std::make_unique<TextureAsset>(TextureFactory::solid(Color::white()));
    if (name == "Black") return std::make_unique<TextureAsset>(TextureFactory::solid(Color::black()));
    if (name == "Gray") return std::make_unique<TextureAsset>(TextureFactory::solid(Color::gray()));
    if (name == "Gradient")
        return makeLater(4, 64, [] { return TextureFactory::verticalGradient(4, 64, Color::white(), Color::black()); });
    if (name == "SkyGradient")
        return makeLater(4, 128, [] {
            return TextureFactory::verticalGradient(4, 128, {0.23f, 0.42f, 0.75f, 1}, {0.75f, 0.82f, 0.90f, 1});
        });
    if (name == "ScopeReticle") return makeLater(720, 720, [] { return TextureFactory::scopeReticle(720); });
    if (name == "AimReticle") return makeLater(64, 64, [] { return TextureFactory::aimReticle(64); });
    if (name == "TouchRing") return makeLater(128, 128, [] { return TextureFactory::ring(128, 6); });
    if (name == "TouchKnob") return makeLater(64, 64, [] { return TextureFactory::disc(64); });
    if (name == "WalnutGrain")
        return makeLater(256, 128, [] {
            return TextureFactory::woodGrain(256, 128, 21, {0.14f, 0.075f, 0.04f, 1}, {0.43f, 0.26f, 0.14f, 1});
        });
    if (name == "LaminateGrain")
        return makeLater(256, 128, [] {
            return TextureFactory::woodGrain(256, 128, 22, {0.16f, 0.17f, 0.14f, 1}, {0.42f, 0.40f, 0.33f, 1});
        });
    if (name == "BluedSteel")
        return makeLater(128, 128, [] {
            return TextureFactory::brushedMetal(128, 128, 23, {0.05f, 0.06f, 0.09f, 1}, {0.30f, 0.33f, 0.40f, 1});
        });
    for (const NoiseLook& n : kNoise)
        if (name == n.name)
            return makeLater(128, 128, [n] {
                return TextureFactory::valueNoise(128, 128, n.seed, n.cells, n.octaves, n.dark, n.light);
            });
    return nullptr;
}

}  // namespace hunt
