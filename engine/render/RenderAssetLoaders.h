#pragma once
#include <memory>
#include <string>

namespace hunt {

class AssetRegistry;
class Material;

// Loaders for the render asset kinds, reading from the registry's data folder:
//   Material  materials/<name>.json (see Material.h), parsed strictly
//   Mesh      a primitive by name: "Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad",
//             or a rifle part (RifleMeshes)
//   Texture   textures/<name>.png or .jpg if there is one (its pixels decoded when first drawn,
//             see TextureAsset::decodeLater), else a built-in one by name (TextureAsset::procedural)
//   Cubemap   a built-in one by name (CubemapAsset::procedural), or skies/<name>/ with six faces
//             (decoded when first drawn)
// Asset names are plain file names: letters, digits, spaces, '_', '-', '.', '(' and ')', not
// starting with '.'; anything else is refused before a path is made of it.
void installRenderAssetLoaders(AssetRegistry& assets);

// Reads a material file's text. Errors name `fileLabel` and the field. Texture and cube map names
// in it are found through `assets`.
std::unique_ptr<Material> parseMaterial(const std::string& text, const std::string& fileLabel,
                                        AssetRegistry& assets, std::string& error);

bool isSafeAssetName(const std::string& name);

}  // namespace hunt
