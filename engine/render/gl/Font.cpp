/*
 * Loads a TrueType file, rasterises its glyphs into one coverage atlas per pixel size, and turns
 * styled text runs into positioned quads. Font::layout decodes the runs into scratch lists held in
 * Impl, lets wrapLines rewrite those lists when wrapping is asked for, then places the glyphs line
 * by line, building an atlas the first time a size is met. Quads point at atlases the font keeps,
 * so the font must outlive them. Layout and measuring change the scratch lists and the atlas
 * cache, so calls on one Font must not overlap between threads.
 */
#include "engine/render/gl/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace hunt {
namespace {

// The file is read whole into memory, so its size is checked against this before anything is
// allocated.
constexpr size_t kMaxFontFileBytes = 32u * 1024 * 1024;

// A codepoint's position in this list is also its position in each packed glyph table. '?' has to
// stay in it, because glyphIndex falls back to it with a look-up that throws when it is missing.
std::vector<int> coveredCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c <= 126; ++c) cps.push_back(c);
    for (int c = 160; c <= 255; ++c) cps.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                  0x2191, 0x2192, 0x2193})
        cps.push_back(c);
    return cps;
}

// Decodes UTF-8 into `out` (appended); malformed bytes become U+FFFD.
template <typename Out>
void decodeUtf8(const std::string& s, Out&& out) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int cp = 0xFFFD, len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            // The lead byte gives its low bits and each following byte adds six: E2 82 AC starts
            // at 2, becomes 130, then 8364, which is U+20AC.
            len = 3;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte costs one replacement
            // character, and decoding goes on at the next byte.
            out(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is caught before its missing bytes are read;
        // the remainder yields a single replacement character.
        if (i + len > s.size()) {
            out(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so a valid character behind it
        // survives: C3 41 gives U+FFFD and then 'A'.
        i += ok ? len : 1;
    }
}

// One counter serves all fonts, so atlases of different fonts do not share an id.
std::atomic<uint64_t> atlasIds{1};

}  // namespace

struct Font::Impl {
    struct Glyph {
        int cp;
        int run;
    };
    // Scratch of layout, kept between calls: the glyphs of all lines, where each line starts in
    // them, and the run whose size an empty line takes.
    std::vector<Glyph> glyphs;
    std::vector<size_t> lineStart;
    std::vector<int> lineRun;
    // The same, of the lines after wrapping.
    std::vector<Glyph> wrapped;
    std::vector<size_t> wrappedStart;
    std::vector<int> wrappedRun;

    // The font info points into these bytes instead of copying them, so they must stay unchanged
    // and in place while the font is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::vector<int> codepoints = coveredCodepoints();
    std::unordered_map<int, int> indexOf;
    std::map<int, std::vector<stbtt_packedchar>> packed;  // by pixel size

    // Characters outside the covered list are shown as '?'. That includes the decoder's U+FFFD,
    // which is not in the list.
    int glyphIndex(int cp) const {
        auto it = indexOf.find(cp);
        if (it != indexOf.end()) return it->second;
        return indexOf.at('?');
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {
    // Room for the longest text of a screen, so that laying out a text growing over the frames
    // (typed) does not grow the scratch lists as it goes.
    constexpr size_t kGlyphRoom = 512, kLineRoom = 32;
    impl_->glyphs.reserve(kGlyphRoom);
    impl_->wrapped.reserve(kGlyphRoom);
    impl_->lineStart.reserve(kLineRoom);
    impl_->lineRun.reserve(kLineRoom);
    impl_->wrappedStart.reserve(kLineRoom);
    impl_->wrappedRun.reserve(kLineRoom);
}
Font::~Font() = default;

// On failure the result is null and the reason goes to `error`, which may itself be null.
std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<Font>();
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open font " + path);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // A failed tellg returns -1, so this test catches that as well as an empty file.
    if (size <= 0 || static_cast<size_t>(size) > kMaxFontFileBytes)
        return fail("font " + path + " is empty or too large");
    in.seekg(0);
    std::shared_ptr<Font> font(new Font());
    font->impl_->data.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(font->impl_->data.data()), size);
    const unsigned char* d = font->impl_->data.data();
    // Index 0 picks the first font when the file is a collection; a negative offset means the data
    // is no font.
    int offset = stbtt_GetFontOffsetForIndex(d, 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, d, offset))
        return fail("font " + path + " is not a TrueType font");
    for (size_t i = 0; i < font->impl_->codepoints.size(); ++i)
        font->impl_->indexOf[font->impl_->codepoints[i]] = static_cast<int>(i);
    return font;
}

std::string Font::findDejaVu(std::string_view fileName) {
    namespace fs = std::filesystem;
    std::vector<fs::path> dirs;
    // The directory from the environment is searched first, so a font found there wins over the
    // system's copy.
    if (const char* env = std::getenv("HUNT_FONT_DIR")) dirs.emplace_back(env);
    dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
    dirs.emplace_back("/usr/share/fonts/dejavu");
    for (const fs::path& d : dirs) {
        std::error_code ec;
        fs::path p = d / fileName;
        // The error_code overload does not throw, so a directory that is missing or unreadable is
        // passed over.
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

// Sizes are clamped, so requests for 2 and 4 share one atlas. Look up `packed` by the returned
// pixelSize, not by the size asked for. Atlases are held by pointer, so references handed out
// earlier stay valid as more sizes are added.
const GlyphAtlas& Font::atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end()) return *it->second;

    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = pixelSize;
    atlas->id = atlasIds.fetch_add(1);
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, float(pixelSize));
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    atlas->ascent = asc * scale;
    // The descent is negative for the part below the baseline, which is why line heights are
    // computed as ascent - descent + lineGap.
    atlas->descent = desc * scale;
    atlas->lineGap = gap * scale;

    std::vector<stbtt_packedchar> chars(impl_->codepoints.size());
    // A rough estimate of the area, counting a glyph as 0.7 of its height in width. For the 204
    // codepoints at 32 pixels it is about 169,000; with the 1.4 margin that needs a side of 512.
    double area = double(impl_->codepoints.size()) * (pixelSize + 2) * (pixelSize * 0.7 + 2);
    int side = 64;
    while (double(side) * side < area * 1.4 && side < 4096) side *= 2;
    // The estimate can fall short. Packing then starts again in a cleared bitmap of twice the
    // side, up to 4096, where an incomplete atlas is kept with a warning.
    for (;; side *= 2) {
        int w = side, h = side;
        atlas->coverage.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context spc;
        // Stride 0 means tightly packed rows, and the 1 is a pixel of padding that keeps filtered
        // sampling from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&spc, atlas->coverage.data(), w, h, 0, 1, nullptr)) break;
        stbtt_pack_range range{};
        range.font_size = float(pixelSize);
        range.array_of_unicode_codepoints = impl_->codepoints.data();
        range.num_chars = static_cast<int>(impl_->codepoints.size());
        // Entry i describes codepoints[i], which is what makes glyphIndex valid for every size.
        range.chardata_for_range = chars.data();
        bool ok = stbtt_PackFontRanges(&spc, impl_->data.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&spc);
        if (ok || side >= 4096) {
            if (!ok) Log::warning("font atlas at size " + std::to_string(pixelSize) + " is incomplete");
            atlas->width = w;
            atlas->height = h;
            break;
        }
    }
    impl_->packed[pixelSize] = std::move(chars);
    return *(atlases_[pixelSize] = std::move(atlas));
}

std::vector<GlyphQuad> Font::layout(const std::vector<TextRun>& runs, Vector2 origin, float scale,
                                    TextAlign align, float boxWidth, bool wrap) {
    std::vector<GlyphQuad> quads;
    layout(runs, quads, origin, scale, align, boxWidth, wrap);
    return quads;
}

// Greedy wrapping: glyphs are copied line by line into `wrapped`, and when the pen passes `width`
// the line is broken at its last space. It expects layout to have filled glyphs, lineRun and
// lineStart, the last with its closing entry. The width is in scaled pixels.
void Font::wrapLines(const std::vector<TextRun>& runs, float scale, float width) {
    using Glyph = Impl::Glyph;
    Impl& m = *impl_;
    // How far the pen moves for `g` after `prev` (null at the start of a line).
    auto advance = [&](const Glyph* prev, const Glyph& g) {
        // Asking for the atlas first matters: it creates the `packed` entry read on the next line.
        const GlyphAtlas& a = atlas(static_cast<int>(std::lround(runs[g.run].size * scale)));
        float adv = m.packed[a.pixelSize][m.glyphIndex(g.cp)].xadvance;
        // Kerning applies only within a run, exactly as in layout; if the two differed, lines
        // would break at widths other than those drawn.
        if (prev && prev->run == g.run)
            adv += stbtt_ScaleForPixelHeight(&m.info, float(a.pixelSize)) *
                   stbtt_GetCodepointKernAdvance(&m.info, prev->cp, g.cp);
        return adv;
    };
    m.wrapped.clear();
    m.wrappedStart.clear();
    m.wrappedRun.clear();
    for (size_t li = 0; li + 1 < m.lineStart.size(); ++li) {
        size_t begin = m.wrapped.size();
        m.wrappedStart.push_back(begin);
        m.wrappedRun.push_back(m.lineRun[li]);
        float x = 0;
        for (size_t i = m.lineStart[li]; i < m.lineStart[li + 1]; ++i) {
            const Glyph& g = m.glyphs[i];
            x += advance(m.wrapped.size() > begin ? &m.wrapped.back() : nullptr, g);
            m.wrapped.push_back(g);
            // A space may hang over the edge without causing a break; only a visible glyph does.
            if (x <= width || g.cp == ' ') continue;
            size_t space = m.wrapped.size() - 1;
            while (space > begin && m.wrapped[space].cp != ' ') --space;
            if (m.wrapped[space].cp != ' ') continue;  // one word wider than the box
            // Step back over a row of spaces so that all of them go. If "aa  b" overflows at b,
            // space is 3 and end is 2; erasing entries 2 and 3 moves b to index 2, where the new
            // line begins.
            size_t end = space;
            while (end > begin && m.wrapped[end - 1].cp == ' ') --end;
            if (end == begin) continue;  // nothing but spaces before it
            // The spaces at the break are dropped; the words after them open the next line.
            m.wrapped.erase(m.wrapped.begin() + static_cast<std::ptrdiff_t>(end),
                            m.wrapped.begin() + static_cast<std::ptrdiff_t>(space + 1));
            begin = end;
            m.wrappedStart.push_back(begin);
            // The glyph that overflowed is not a space, so at least one glyph follows the break
            // and this index is valid.
            m.wrappedRun.push_back(m.wrapped[begin].run);
            // What moved to the new line is measured afresh, since its first glyph no longer has a
            // predecessor to kern with.
            x = 0;
            for (size_t k = begin; k < m.wrapped.size(); ++k)
                x += advance(k > begin ? &m.wrapped[k - 1] : nullptr, m.wrapped[k]);
        }
    }
    // The closing entry: line li runs from lineStart[li] up to lineStart[li + 1], the last line
    // included.
    m.wrappedStart.push_back(m.wrapped.size());
    // Swapping avoids a copy and lets both sets of lists keep their capacity for the next call.
    std::swap(m.glyphs, m.wrapped);
    std::swap(m.lineStart, m.wrappedStart);
    std::swap(m.lineRun, m.wrappedRun);
}

// Appends to `quads` without clearing it and returns the height of all lines in scaled pixels. The
// origin and boxWidth are given unscaled and multiplied by `scale` here.
float Font::layout(const std::vector<TextRun>& runs, std::vector<GlyphQuad>& quads, Vector2 origin, float scale,
                   TextAlign align, float boxWidth, bool wrap) {
    using Glyph = Impl::Glyph;
    std::vector<Glyph>& glyphs = impl_->glyphs;
    std::vector<size_t>& lineStart = impl_->lineStart;
    std::vector<int>& lineRun = impl_->lineRun;
    glyphs.clear();
    lineStart.assign(1, 0);
    // With no runs there is no size to take, so -1 marks the line and `consider` leaves its height
    // at 0.
    lineRun.assign(1, runs.empty() ? -1 : 0);
    for (size_t r = 0; r < runs.size(); ++r)
        decodeUtf8(runs[r].text, [&](int cp) {
            if (cp == '\n') {
                lineStart.push_back(glyphs.size());
                // A line opened by a newline remembers the run holding that newline, so a blank
                // line is as tall as that run's text.
                lineRun.push_back(static_cast<int>(r));
            } else if (cp != '\r') {
                glyphs.push_back({cp, static_cast<int>(r)});
            }
        });
    lineStart.push_back(glyphs.size());
    // The references above still name the same vectors; after the swap in wrapLines they hold the
    // wrapped lines.
    if (wrap && boxWidth > 0) wrapLines(runs, scale, boxWidth * scale);

    float y = origin.y * scale;
    float kernScale = 0;
    for (size_t li = 0; li + 1 < lineStart.size(); ++li) {
        const Glyph* line = glyphs.data() + lineStart[li];
        const size_t count = lineStart[li + 1] - lineStart[li];
        // The tallest size on the line sets its ascent and height.
        float ascent = 0, height = 0;
        auto consider = [&](int run) {
            if (run < 0) return;
            const GlyphAtlas& a = atlas(static_cast<int>(std::lround(runs[run].size * scale)));
            ascent = std::max(ascent, a.ascent);
            height = std::max(height, a.ascent - a.descent + a.lineGap);
        };
        if (count == 0) consider(lineRun[li]);
        for (size_t i = 0; i < count; ++i) consider(line[i].run);

        // Quads before this index belong to earlier lines or to the caller and must not be shifted
        // with this one.
        size_t first = quads.size();
        float x = 0;
        for (size_t i = 0; i < count; ++i) {
            const TextRun& run = runs[line[i].run];
            int px = static_cast<int>(std::lround(run.size * scale));
            const GlyphAtlas& a = atlas(px);
            const auto& chars = impl_->packed[a.pixelSize];
            if (i > 0 && line[i - 1].run == line[i].run) {
                kernScale = stbtt_ScaleForPixelHeight(&impl_->info, float(a.pixelSize));
                x += kernScale * stbtt_GetCodepointKernAdvance(&impl_->info, line[i - 1].cp, line[i].cp);
            }
            float qx = x, qy = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(chars.data(), a.width, a.height, impl_->glyphIndex(line[i].cp), &qx,
                                &qy, &q, 0);
            // Glyphs without ink, such as spaces, get no quad but still move the pen. The quad's y
            // is relative to the baseline, so adding the line's ascent measures it from the line's
            // top and puts mixed sizes on one baseline.
            if (q.x1 > q.x0 && q.y1 > q.y0)
                quads.push_back({&a, q.x0, q.y0 + ascent, q.x1, q.y1 + ascent, q.s0, q.t0, q.s1,
                                 q.t1, run.color});
            x = qx;
        }
        float shift = 0;
        if (boxWidth > 0 && align != TextAlign::Left)
            shift = (boxWidth * scale - x) * (align == TextAlign::Center ? 0.5f : 1.0f);
        for (size_t i = first; i < quads.size(); ++i) {
            float dx = origin.x * scale + shift;
            quads[i].x0 += dx;
            quads[i].x1 += dx;
            quads[i].y0 += y;
            quads[i].y1 += y;
        }
        y += height;
    }
    return y - origin.y * scale;
}

// Measures at scale 1 without wrapping, so only newlines in the text make new lines.
Vector2 Font::measure(const std::vector<TextRun>& runs) {
    std::vector<GlyphQuad> quads = layout(runs, {0, 0}, 1);
    // Height counts whole lines; width the extent of the ink plus the pen's last advance is
    // close enough for laying out labels.
    float w = 0;
    for (const GlyphQuad& q : quads) w = std::max(w, q.x1);
    float h = 0;
    int lines = 1;
    float tallest = 0;
    for (const TextRun& r : runs) {
        lines += static_cast<int>(std::count(r.text.begin(), r.text.end(), '\n'));
        const GlyphAtlas& a = atlas(static_cast<int>(std::lround(r.size)));
        tallest = std::max(tallest, a.ascent - a.descent + a.lineGap);
    }
    // The tallest run counts for each line, so when sizes differ between lines this can exceed the
    // height layout returns. With no runs it is 0.
    h = tallest * lines;
    return {w, h};
}

}  // namespace hunt
