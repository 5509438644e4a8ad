#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace hunt {

// A stretch of text in one size and colour, ready for the drawing back end. '\n' breaks lines.
struct RichTextRun {
    std::string text;  // UTF-8
    float size = 14;   // font size in canvas units
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
    bool operator==(const RichTextRun&) const = default;
};

// Splits text with <size=N>, <color=#rrggbb[aa]> / <color=name>, <b> and <i> tags (and their
// closing tags) into runs. Tags nest; an unclosed tag lasts to the end; anything that is not a
// well-formed known tag, or a closing tag with nothing open of its kind, stays as literal text.
// Neighbouring stretches of the same style become one run; empty stretches make no run.
class RichText {
public:
    static void parse(std::string_view text, float baseSize, Color baseColor,
                      std::vector<RichTextRun>& out);
    // "red", "#ff0000", "#ff000080"; false when it is neither a known name nor a hex colour.
    static bool parseColor(std::string_view text, Color& out);
};

}  // namespace hunt
