#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextRun.h"

namespace hunt {

// Glyphs of one font at one pixel size, packed into a single-channel coverage image.
struct GlyphAtlas {
    int pixelSize = 0;
    int width = 0, height = 0;
    // width * height, rows top to bottom; let go once the renderer whose font this is has
    // uploaded it (each renderer has fonts of its own)
    mutable std::vector<uint8_t> coverage;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
    uint64_t id = 0;                             // unique per atlas, for GPU caching
};

// One positioned glyph of laid-out text: a quad in output units and its atlas uvs.
struct GlyphQuad {
    const GlyphAtlas* atlas = nullptr;
    float x0, y0, x1, y1;  // top-left origin, y down
    float u0, v0, u1, v1;
    Color color;
};

// A TrueType font read with stb_truetype. Atlases are baked on first use of a pixel size and
// kept. Covers printable ASCII, Latin-1 and common punctuation; other characters draw as '?'.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);
    // Finds a DejaVu font file by name (e.g. "DejaVuSans.ttf", "DejaVuSans-Bold.ttf") in
    // $HUNT_FONT_DIR, then the system's DejaVu folder. Empty when not found.
    static std::string findDejaVu(std::string_view fileName = "DejaVuSans.ttf");

    const GlyphAtlas& atlas(int pixelSize);
    size_t atlasCount() const { return atlases_.size(); }

    // Lays runs out from `origin` (top-left of the first line). `scale` multiplies every size and
    // position (canvas to pixels); the atlas is baked at the scaled size so text stays sharp.
    // Lines are aligned within `boxWidth` (unscaled) when it is positive; with `wrap` a line that
    // would run past it breaks at its last space before there (a word wider than the box runs on).
    std::vector<GlyphQuad> layout(const std::vector<TextRun>& runs, Vector2 origin, float scale = 1,
                                  TextAlign align = TextAlign::Left, float boxWidth = 0, bool wrap = false);
    // The same, appended to `out`: a caller keeping `out` lays text out with no allocation. Answers
    // the height of the lines laid out, in pixels (scaled).
    float layout(const std::vector<TextRun>& runs, std::vector<GlyphQuad>& out, Vector2 origin, float scale = 1,
                 TextAlign align = TextAlign::Left, float boxWidth = 0, bool wrap = false);
    // Size of the laid-out text in unscaled units.
    Vector2 measure(const std::vector<TextRun>& runs);

private:
    Font();
    // Breaks the decoded lines of the scratch where they would run past `width` pixels.
    void wrapLines(const std::vector<TextRun>& runs, float scale, float width);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace hunt
