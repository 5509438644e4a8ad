#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace hunt {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A label in its object's rectangle. With richText, <size=N>, <color=...>, <b> and <i> tags
// style parts of it (see RichText). The runs are parsed again only when the text, font size,
// colour or rich-text flag has changed since the last parse.
class Text : public Graphic {
    HUNT_COMPONENT(Text)
public:
    const std::string& text() const { return text_; }
    // Written into the room the text has, so a text changed every frame within it allocates nothing.
    void setText(std::string_view text) { text_.assign(text); }
    // Room for a text of this many bytes: one that grows to it a piece at a time (typed) is not
    // moved on the way, nor are the copies the runs and the drawing keep of it.
    void reserveText(size_t bytes) { text_.reserve(bytes); }
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Lines longer than the rectangle is wide break between words; otherwise they run on past it.
    bool wrap = false;
    std::string font = "DejaVuSans.ttf";

    const std::vector<RichTextRun>& runs() const;
    // How many times the runs have been parsed: the drawing back end re-lays out glyphs on change.
    uint32_t runsVersion() const { return runsVersion_; }

    static void describe(TypeBuilder<Text>& t);

private:
    std::string text_;
    mutable std::vector<RichTextRun> runs_;
    mutable std::string parsedText_;
    mutable int parsedSize_ = -1;
    mutable Color parsedColor_;
    mutable bool parsedRich_ = false;
    mutable uint32_t runsVersion_ = 0;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
