/*
 * Keeps the parsed runs of a label until something they depend on changes. Setters and public
 * fields only store values; the comparison and the parse wait for runs(). Since the version moves
 * only in there, call runs() before comparing runsVersion().
 */
#include "engine/ui/Text.h"

namespace hunt {

const std::vector<RichTextRun>& Text::runs() const {
    // Version 0 means never parsed, so the first call does not rely on the initial parsed values.
    if (runsVersion_ != 0 && parsedText_ == text_ && parsedSize_ == fontSize &&
        parsedColor_ == color && parsedRich_ == richText)
        return runs_;
    // The runs and the copy to compare with are written over in place, with the text's own room.
    if (richText) {
        RichText::parse(text_, static_cast<float>(fontSize), color, runs_);
    } else {
        runs_.resize(text_.empty() ? 0 : 1);
        if (!text_.empty()) {
            RichTextRun& run = runs_[0];
            run.text.assign(text_);
            run.size = static_cast<float>(fontSize);
            run.color = color;
            run.bold = run.italic = false;
        }
    }
    // Passes the room reserved by reserveText on to each run, so a growing text does not
    // reallocate them.
    for (RichTextRun& run : runs_)
        if (run.text.capacity() < text_.capacity()) run.text.reserve(text_.capacity());
    if (parsedText_.capacity() < text_.capacity()) parsedText_.reserve(text_.capacity());
    parsedText_ = text_;
    parsedSize_ = fontSize;
    parsedColor_ = color;
    parsedRich_ = richText;
    ++runsVersion_;
    return runs_;
}

void Text::describe(TypeBuilder<Text>& t) {
    t.inherit<Graphic>()
        .field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("wrap", &Text::wrap)
        .field("font", &Text::font);
}

}  // namespace hunt
