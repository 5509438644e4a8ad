/*
 * Turns asset names into materials, meshes, textures and cube maps by registering one loader per
 * kind with the registry. A loader that builds a path from a name checks the name first, then
 * looks in a subfolder of the registry's data folder, and reports failure by filling `error` and
 * returning null. Materials are parsed at once and look up the assets they mention through the
 * same registry. Image files are only located or probed here, and their pixels are decoded later.
 */
#include "engine/render/RenderAssetLoaders.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AssetRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FileRead.h"
#include "engine/render/CubemapAsset.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/content/RifleMeshes.h"
#include "engine/render/TextureAsset.h"

namespace hunt {

namespace {

// Upper limits handed to the file readers: 1 MiB for a material's JSON, 32 MiB for each image
// file.
constexpr size_t kMaxMaterialFileBytes = 1u << 20;
constexpr size_t kMaxImageFileBytes = 32u << 20;

// Resolves the references met while a material is read. Asset names go to the registry, while
// object references always come back null, since a material file has no scene to find objects in.
class AssetOnlyResolver : public RefResolver {
public:
    explicit AssetOnlyResolver(AssetRegistry& assets) : assets_(assets) {}
    GameObject* object(std::string_view) override { return nullptr; }
    Asset* asset(std::string_view kind, std::string_view name, std::string& error) override {
        return assets_.find(kind, name, &error);
    }

private:
    AssetRegistry& assets_;
};

// With no data folder set the path stays relative, so "materials/Oak.json" is looked up from the
// working directory.
std::string inFolder(const AssetRegistry& assets, const std::string& sub) {
    return assets.dataFolder().empty() ? sub : assets.dataFolder() + "/" + sub;
}

// Whole file, or false when it is missing, unreadable or larger than `limit`.
bool readFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
    // On failure `error` holds the bare reason, which is then wrapped with the path, so callers
    // can pass it on as it is.
    if (readRegularFile(path, limit, out, error)) return true;
    error = path + ": cannot be read (" + error + ")";
    return false;
}

}  // namespace

// Keeps a name to a single path component: separators are not in the allowed set, and the
// first-character test refuses "." and "..". "rock.01" passes, "../rock" fails on its first
// character and "a/b" on the slash. The limit is 128 bytes, and non-ASCII letters are refused
// because only the listed ranges count.
bool isSafeAssetName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == ' ' || c == '_' || c == '-' || c == '.' || c == '(' || c == ')';
        if (!ok) return false;
    }
    return true;
}

std::unique_ptr<Material> parseMaterial(const std::string& text, const std::string& fileLabel,
                                        AssetRegistry& assets, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = fileLabel + ": not valid JSON";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = fileLabel + ": expected an object of material fields";
        return nullptr;
    }
    // The material is read as one record described by its own static type, so the fields a file
    // may set are those Material describes.
    FieldType record{FieldKind::Record};
    record.type = [] { return &Material::staticType(); };
    auto material = std::make_unique<Material>();
    AssetOnlyResolver refs(assets);
    std::string why;
    // A failed read may leave some fields already set; the half-filled material is dropped with
    // its unique_ptr and never reaches the caller.
    if (!FieldCodec::read(record, material.get(), doc, refs, why)) {
        error = fileLabel + ": " + why;
        return nullptr;
    }
    return material;
}

void installRenderAssetLoaders(AssetRegistry& assets) {
    // The loaders run after this function has returned and hold this pointer by value, so the
    // registry must stay at the same address for as long as they can be called.
    AssetRegistry* reg = &assets;
    assets.setLoader("Material", [reg](const std::string& name, std::string& error)
                                     -> std::unique_ptr<Asset> {
        if (!isSafeAssetName(name)) {
            error = "'" + name + "' is not a usable material name";
            return nullptr;
        }
        const std::string file = inFolder(*reg, "materials/" + name + ".json");
        std::string text;
        if (!readFile(file, kMaxMaterialFileBytes, text, error)) {
            error = "no Material named '" + name + "' (" + error + ")";
            return nullptr;
        }
        return parseMaterial(text, file, *reg, error);
    });
    assets.setLoader("Mesh", [](const std::string& name, std::string& error)
                                 -> std::unique_ptr<Asset> {
        // No path is made from a mesh name, so it needs no name check. Primitives are tried before
        // rifle parts and win if both know a name.
        if (auto m = MeshAsset::primitive(name)) return m;
        if (auto rifle = RifleMeshes::named(name)) return std::make_unique<MeshAsset>(rifle);
        error = "no Mesh named '" + name +
                "' (primitives: Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad; rifle parts: "
                "Rifle0.Barrel .. Rifle5.Trigger, RifleCasing, RifleScopeGlass)";
        return nullptr;
    });
    assets.setLoader("Texture", [reg](const std::string& name, std::string& error)
                                    -> std::unique_ptr<Asset> {
        if (!isSafeAssetName(name)) {
            error = "'" + name + "' is not a usable texture name";
            return nullptr;
        }
        // Extensions are tried in this order, so "bark.png" hides "bark.jpg". A file also takes
        // precedence over a built-in texture of the same name, which is tried only after the loop.
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            const std::string file = inFolder(*reg, "textures/" + name + ext);
            if (!std::filesystem::is_regular_file(file)) continue;
            std::string why;
            // Read and decoded when first drawn: the hunting scene holds every environment's
            // ground.
            auto t = TextureAsset::decodeFileLater(file, kMaxImageFileBytes, &why);
            // A file that exists but is refused ends the search with its error; neither the next
            // extension nor a built-in texture is tried in its place.
            if (!t) error = file + ": " + why;
            return t;
        }
        if (auto t = TextureAsset::procedural(name)) return t;
        error = "no Texture named '" + name + "'";
        return nullptr;
    });
    assets.setLoader("Cubemap", [reg](const std::string& name, std::string& error)
                                    -> std::unique_ptr<Asset> {
        // Built-in skies come first, the reverse of textures, so a folder called "Dusk" is not
        // reached while a built-in sky has that name.
        if (auto c = CubemapAsset::procedural(name)) return c;
        if (!isSafeAssetName(name)) {
            error = "'" + name + "' is not a usable cube map name";
            return nullptr;
        }
        // Six square faces of one size in skies/<name>/, in GL's order.
        const std::string folder = inFolder(*reg, "skies/" + name);
        if (!std::filesystem::is_directory(folder)) {
            error = "no Cubemap named '" + name + "' (built in: Sky, Overcast, Dusk, Night; or " +
                    folder + "/ with right, left, top, bottom, front and back.png)";
            return nullptr;
        }
        // Their headers are read now, their pixels when the sky is first drawn (the hunting
        // scene holds every environment's sky), from the files, which are all it keeps till then.
        std::array<std::string, 6> files;
        int size = 0;
        const char* faces[6] = {"right", "left", "top", "bottom", "front", "back"};
        for (int f = 0; f < 6; ++f) {
            const std::string file = folder + "/" + faces[f] + ".png";
            files[f] = file;
            std::string bytes, why;
            // One missing or oversized face fails the whole cube map. The bytes serve only the
            // probe and are freed at the end of each turn, so one face at a time is in memory.
            if (!readFile(file, kMaxImageFileBytes, bytes, error)) return nullptr;
            int w = 0, h = 0;
            if (!Bitmap::probe({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, w, h, &why)) {
                error = file + ": " + why;
                return nullptr;
            }
            // The first face only has to be square and sets the size for the rest: after a 512 x
            // 512 "right", a 256 x 256 "left" is refused.
            if (w != h || (f > 0 && w != size)) {
                error = file + ": cube faces must be square and of one size";
                return nullptr;
            }
            size = w;
        }
        return CubemapAsset::decodeFilesLater(std::move(files), size, kMaxImageFileBytes);
    });
}

}  // namespace hunt
