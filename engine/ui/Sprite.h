#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace hunt {

class Texture;  // the drawing back end's image; only that back end needs the full type

// A picture for an image: a rectangle of a texture. The texture is either held here (made at run
// time, e.g. from downloaded bytes) or named, for the drawing back end to look up.
class Sprite : public Asset {
    HUNT_ASSET("Sprite")
public:
    std::string textureName;
    // Both are filled in by drawnTexture() on a const sprite, as the draw list holds it.
    mutable std::shared_ptr<const Texture> texture;
    // Asked for the texture the first time it is drawn when none is held yet, so a picture whose
    // pixels are made or decoded on demand waits for its first draw.
    mutable std::function<std::shared_ptr<const Texture>()> textureSource;
    Rect uv{0, 0, 1, 1};  // part of the texture, (0, 0) its top-left
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    Vector2 pixelSize;  // size of the picture in texture pixels

    // The texture to draw: the one held, or the source's (asked once).
    const std::shared_ptr<const Texture>& drawnTexture() const {
        if (!texture && textureSource) {
            auto source = std::move(textureSource);
            textureSource = nullptr;
            texture = source();
        }
        return texture;
    }
};

}  // namespace hunt
