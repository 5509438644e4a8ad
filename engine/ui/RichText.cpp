/*
 * Turns tagged text into runs that each hold one style. parse goes from left to right and hands
 * whatever stands between a '<' and the next '>' to readTag, which accepts or refuses it without
 * touching the current style. An accepted opening tag saves the style on a stack and changes one
 * part of it, a closing tag restores a saved style, and everything else is added to the runs as
 * text. parseColor reads the hex form itself and looks other texts up in the name table.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace hunt {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// Values are packed as 0xRRGGBBAA, the order fromRgba unpacks. The count has to follow the list:
// spare entries would have empty names, and parseColor would then match an empty text.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

// Dividing by 255 maps 0xff to exactly 1: 0xffa500ff gives red 1, green 165/255 (about 0.647),
// blue 0 and alpha 1.
Color fromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f,
            (v & 0xff) / 255.f};
}

// Folds only ASCII letters, so the result does not depend on the locale and other UTF-8 bytes must
// match exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // Quotes that differ, as in "red', stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Size, Color, Bold, Italic };

struct Style {
    float size;
    Color color;
    bool bold;
    bool italic;
    bool operator==(const Style&) const = default;
};

// Keeps the whole style from before the tag, so closing it is a single assignment whatever was
// changed inside.
struct Open {
    TagKind kind;
    Style previous;
};

// One parsed tag: what it is, whether it closes, and the style it sets.
bool readTag(std::string_view body, TagKind& kind, bool& closing, float& size, Color& color) {
    closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = unquote(body.substr(eq + 1));
    }
    if (equalsIgnoreCase(name, "b"))
        kind = TagKind::Bold;
    else if (equalsIgnoreCase(name, "i"))
        kind = TagKind::Italic;
    else if (equalsIgnoreCase(name, "size"))
        kind = TagKind::Size;
    else if (equalsIgnoreCase(name, "color"))
        kind = TagKind::Color;
    else
        return false;

    const bool wantsValue = kind == TagKind::Size || kind == TagKind::Color;
    if (closing) return name.size() == body.size();  // "</size>", never "</size=3>"
    // The sizes are equal only when the body has no '=': "<b=1>" has a name of 1 byte in a body of
    // 3, so it is refused.
    if (!wantsValue) return name.size() == body.size();
    // Both "<size>" and "<size=>" arrive here with an empty value.
    if (value.empty()) return false;
    if (kind == TagKind::Color) return RichText::parseColor(value, color);
    auto res = std::from_chars(value.data(), value.data() + value.size(), size);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12px". Zero and negative sizes are refused too.
    return res.ec == std::errc() && res.ptr == value.data() + value.size() && size > 0;
}

}  // namespace

bool RichText::parseColor(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') {
        // The length includes the '#': 7 for #rrggbb, 9 for #rrggbbaa.
        if (text.size() != 7 && text.size() != 9) return false;
        uint32_t v = 0;
        auto res = std::from_chars(text.data() + 1, text.data() + text.size(), v, 16);
        if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
        // Six digits leave no alpha, so it is filled in as opaque: "#ff0000" reads as 0xff0000 and
        // becomes 0xff0000ff.
        out = fromRgba(text.size() == 7 ? (v << 8 | 0xff) : v);
        return true;
    }
    for (const NamedColor& c : kNamedColors)
        if (equalsIgnoreCase(c.name, text)) {
            out = fromRgba(c.rgba);
            return true;
        }
    return false;
}

// text must not point into the runs of out, since they are overwritten while it is still being
// read.
void RichText::parse(std::string_view text, float baseSize, Color baseColor,
                     std::vector<RichTextRun>& out) {
    // The runs of the last parse are written over in place, so a text that changes within the
    // room its runs already have (a clock, a briefing being typed) allocates nothing.
    size_t used = 0;
    Style style{baseSize, baseColor, false, false};
    std::vector<Open> open;

    // A stretch in the same style as the run before it joins that run.
    auto append = [&](std::string_view s) {
        // Only the first `used` runs belong to this parse; later ones are leftovers and must not
        // be joined to.
        if (used > 0) {
            RichTextRun& last = out[used - 1];
            if (last.size == style.size && last.color == style.color && last.bold == style.bold &&
                last.italic == style.italic) {
                last.text += s;
                return;
            }
        }
        if (used == out.size()) out.emplace_back();
        RichTextRun& run = out[used++];
        run.text.assign(s);
        run.size = style.size;
        run.color = style.color;
        run.bold = style.bold;
        run.italic = style.italic;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view body = text.substr(i + 1, close - i - 1);
                TagKind kind{};
                bool closing = false;
                float size = 0;
                Color color;
                if (readTag(body, kind, closing, size, color)) {
                    if (!closing) {
                        // Saved before the switch below changes the style, so the closing tag gets
                        // back what was in force outside.
                        open.push_back({kind, style});
                        switch (kind) {
                            case TagKind::Size:
                                style.size = size;
                                break;
                            case TagKind::Color:
                                style.color = color;
                                break;
                            case TagKind::Bold:
                                style.bold = true;
                                break;
                            case TagKind::Italic:
                                style.italic = true;
                                break;
                        }
                        i = close + 1;
                        continue;
                    }
                    // Closes the innermost open tag of its kind, and with it any opened inside.
                    for (size_t k = open.size(); k-- > 0;) {
                        if (open[k].kind != kind) continue;
                        // In "<b>x<size=20>y</b>z" the "</b>" goes back to the style before "<b>",
                        // so z is neither bold nor size 20. A later "</size>" then finds nothing
                        // open and stays as text.
                        style = open[k].previous;
                        open.resize(k);
                        i = close + 1;
                        break;
                    }
                    // i has moved only if a matching open tag was found. Otherwise it still points
                    // at the '<', and the tag is added as text below.
                    if (i == close + 1) continue;
                }
            }
        }
        // Searching from i + 1 takes a refused '<' along as text and makes every pass advance. "a
        // < b" is cut into "a " and "< b", which append joins again.
        size_t next = text.find('<', i + 1);
        if (next == std::string_view::npos) next = text.size();
        append(text.substr(i, next - i));
        i = next;
    }
    // Drops runs left from a longer earlier parse; an empty text leaves out empty.
    out.resize(used);
}

}  // namespace hunt
