/*
 * Builds the vertex, index and batch lists that the interface is drawn from. Quads come in canvas
 * units and are scaled to target pixels; glyphs are taken as they are. Either kind first opens or
 * extends a batch, then appends vertices, then indexes them as triangles. Indices count into one
 * vertex list shared by the batches, and each batch is a contiguous run of the index list, so the
 * batches keep the order in which elements were added.
 */
#include "engine/render/gl/InterfaceGeometry.h"

#include <algorithm>
#include <cmath>

namespace hunt {
namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

// Compares with the last batch only. Textures A, A, B, A give three batches, since merging the
// last A into the first would change the drawing order.
void InterfaceGeometry::beginBatch(UiBatchMode mode, const std::shared_ptr<const Texture>& texture,
                                   const GlyphAtlas* atlas) {
    if (!batches_.empty()) {
        const UiBatch& b = batches_.back();
        if (b.mode == mode && b.texture == texture && b.atlas == atlas) return;
    }
    UiBatch b;
    b.mode = mode;
    b.texture = texture;
    b.atlas = atlas;
    b.firstIndex = static_cast<uint32_t>(indices_.size());
    batches_.push_back(b);
}

void InterfaceGeometry::reserve(size_t quads) {
    vertices_.reserve(quads * 4);
    indices_.reserve(quads * 6);
}

uint32_t InterfaceGeometry::vertex(float x, float y, float u, float v, Color32 c) {
    vertices_.push_back({x, y, u, v, c});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// Needs an open batch: back() on an empty list is undefined, so beginBatch() has to run first.
void InterfaceGeometry::triangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
    batches_.back().indexCount += 3;
}

void InterfaceGeometry::addQuad(const UiQuad& q) {
    float amount = std::clamp(q.fillAmount, 0.f, 1.f);
    // Returning before beginBatch() keeps an undrawn quad from leaving an empty batch or splitting
    // its neighbours. The size check below also guards the divisions in at().
    if (q.fill != QuadFill::None && amount <= 0) return;
    if (q.rect.width <= 0 || q.rect.height <= 0) return;
    beginBatch(q.texture ? UiBatchMode::Texture : UiBatchMode::Colour, q.texture, nullptr);
    Color32 c = q.color.to32();

    float x0 = q.rect.x * sx_, y0 = q.rect.y * sy_;
    float x1 = (q.rect.x + q.rect.width) * sx_, y1 = (q.rect.y + q.rect.height) * sy_;
    // Canvas uv (0, 0) is the image's top-left; textures are stored bottom row first.
    float u0 = q.uv.x, u1 = q.uv.x + q.uv.width;
    float v0 = 1 - q.uv.y, v1 = 1 - (q.uv.y + q.uv.height);
    // Derives the uv from the position, so a partial fill crops the image instead of squeezing it:
    // a quarter of a full-image horizontal fill from the left ends at u = 0.25.
    auto at = [&](float px, float py) {
        float tx = (px - x0) / (x1 - x0), ty = (py - y0) / (y1 - y0);
        return vertex(px, py, u0 + (u1 - u0) * tx, v0 + (v1 - v0) * ty, c);
    };
    auto rect = [&](float ax, float ay, float bx, float by) {
        uint32_t a = at(ax, ay), b = at(bx, ay), cc = at(bx, by), d = at(ax, by);
        triangle(a, b, cc);
        triangle(a, cc, d);
    };

    switch (q.fill) {
        case QuadFill::None:
            rect(x0, y0, x1, y1);
            return;
        case QuadFill::Horizontal:
            if (q.fillOrigin == 1)
                rect(x1 - (x1 - x0) * amount, y0, x1, y1);
            else
                rect(x0, y0, x0 + (x1 - x0) * amount, y1);
            return;
        // Origin 1 hangs from the top edge; other values grow up from the bottom. With a height of
        // 100 and an amount of 0.3, the latter covers y0 + 70 to y1.
        case QuadFill::Vertical:
            if (q.fillOrigin == 1)
                rect(x0, y0, x1, y0 + (y1 - y0) * amount);
            else
                rect(x0, y1 - (y1 - y0) * amount, x1, y1);
            return;
        case QuadFill::Radial360: break;
    }

    // Radial: a fan from the centre, swept from the origin side; y points down, so increasing
    // angles turn clockwise on screen.
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};  // bottom, right, top, left
    float start = starts[std::clamp(q.fillOrigin, 0, 3)];
    float dir = q.clockwise ? 1.f : -1.f;
    float sweep = amount * 2 * kPi;
    // Follows a ray from the centre to whichever side it meets first. The 1e30 stands in for a
    // side the ray runs parallel to, avoiding a division by almost zero.
    auto edgePoint = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        return std::pair<float, float>{cx + dx * t, cy + dy * t};
    };
    // Corner angles measured along the sweep from the start, in (0, 2pi).
    std::vector<float> steps;
    const float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                   std::atan2(-hh, hw)};
    for (float ca : cornerAngles) {
        // fmod keeps the sign of its first operand, so 4 pi is added to make it positive. From the
        // top, clockwise, a square's top-right corner lies at pi/4; an amount of 0.25 sweeps pi/2,
        // so that corner alone is kept and the fan has two triangles.
        float rel = std::fmod((ca - start) * dir + 4 * kPi, 2 * kPi);
        if (rel > 1e-5f && rel < sweep - 1e-5f) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    steps.insert(steps.begin(), 0.f);
    steps.push_back(sweep);
    uint32_t centre = at(cx, cy);
    auto [px, py] = edgePoint(start);
    uint32_t prev = at(px, py);
    for (size_t i = 1; i < steps.size(); ++i) {
        auto [nx, ny] = edgePoint(start + dir * steps[i]);
        uint32_t next = at(nx, ny);
        triangle(centre, prev, next);
        prev = next;
    }
}

void InterfaceGeometry::addGlyphs(const std::vector<GlyphQuad>& glyphs) {
    for (const GlyphQuad& g : glyphs) {
        beginBatch(UiBatchMode::Glyphs, nullptr, g.atlas);
        Color32 c = g.color.to32();
        uint32_t a = vertex(g.x0, g.y0, g.u0, g.v0, c);
        uint32_t b = vertex(g.x1, g.y0, g.u1, g.v0, c);
        uint32_t cc = vertex(g.x1, g.y1, g.u1, g.v1, c);
        uint32_t d = vertex(g.x0, g.y1, g.u0, g.v1, c);
        triangle(a, b, cc);
        triangle(a, cc, d);
    }
}

double InterfaceGeometry::coveredArea() const {
    double area = 0;
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const UiVertex& a = vertices_[indices_[i]];
        const UiVertex& b = vertices_[indices_[i + 1]];
        const UiVertex& c = vertices_[indices_[i + 2]];
        // The absolute value is needed because anticlockwise fans wind the other way. Overlapping
        // triangles are counted each time.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return area;
}

}  // namespace hunt
