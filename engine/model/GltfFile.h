#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/model/ModelAsset.h"

namespace hunt {

// Reads glTF 2.0 binaries (.glb) into models: meshes (positions, normals, first uv set, 4 bone
// weights), materials with their base-colour texture (PNG or JPEG; its header is read now, its
// pixels when first drawn, see TextureAsset::decodeLater), alpha cut-outs and two-sided faces,
// one skin of at most 64 bones, and clips (translation, rotation and scale tracks; a clip's
// "extras": {"wrap": "Loop" | "Once" | "PingPong" | "ClampForever"}, Loop when absent).
//
// glTF is right-handed; the engine is left-handed: x is mirrored and triangles rewound, and uv
// rows flipped to the engine's bottom-up images.
//
// A damaged or hostile file (truncated, wrong magic, a size claim past the end, an accessor or
// index out of range, too many bones, an image that is not one or is past the decoder's limits)
// is refused: null, with one line naming the file in `error`. Image data that turns out damaged
// when first drawn is logged and drawn white.
class GltfFile {
public:
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr int kMaxBones = 64;

    // With `sourcePath`, the file the bytes are: its images are then read from it again when
    // first drawn, and not held till then.
    static std::unique_ptr<ModelAsset> read(std::span<const uint8_t> bytes, const std::string& label,
                                            std::string& error, const std::string& sourcePath = "");
    static std::unique_ptr<ModelAsset> load(const std::string& path, std::string& error);
};

}  // namespace hunt
