#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/Font.h"

namespace hunt {

struct UiVertex {
    float x, y;  // target pixels, origin top-left
    float u, v;  // GL texture coordinates
    Color32 color;
};

enum class UiBatchMode { Colour = 0, Texture = 1, Glyphs = 2 };

struct UiBatch {
    UiBatchMode mode = UiBatchMode::Colour;
    std::shared_ptr<const Texture> texture;
    const GlyphAtlas* atlas = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Turns interface quads (with their fill methods) and laid-out glyphs into indexed triangles,
// merging neighbours that share a texture into one batch.
class InterfaceGeometry {
public:
    // Canvas-to-pixel scale on each axis.
    InterfaceGeometry(float scaleX, float scaleY) : sx_(scaleX), sy_(scaleY) {}
    // Empty again with a new scale, keeping the room of the lists for the next frame.
    void reset(float scaleX, float scaleY) {
        sx_ = scaleX;
        sy_ = scaleY;
        vertices_.clear();
        indices_.clear();
        batches_.clear();
    }

    // Room for this many quads (four vertices, six indices each) before any list grows.
    void reserve(size_t quads);

    void addQuad(const UiQuad& quad);
    void addGlyphs(const std::vector<GlyphQuad>& glyphs);  // already in pixels

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    // Area covered by the triangles so far, in pixels (fill amounts scale it).
    double coveredArea() const;

private:
    void beginBatch(UiBatchMode mode, const std::shared_ptr<const Texture>& texture, const GlyphAtlas* atlas);
    uint32_t vertex(float x, float y, float u, float v, Color32 c);
    void triangle(uint32_t a, uint32_t b, uint32_t c);

    float sx_, sy_;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

}  // namespace hunt
