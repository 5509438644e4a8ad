#include "engine/ui/Text.h"

namespace hunt {

const std::vector<RichTextRun>& Text::runs() const {
    if (runsVersion_ != 0 && parsedText_ == text_ && parsedSize_ == fontSize &&
        parsedColor_ == color && parsedRich_ == richText)
        return runs_;
    if (richText) {
        RichText::parse(text_, static_cast<float>(fontSize), color, runs_);
    } else {
        runs_.clear();
        if (!text_.empty()) runs_.push_back({text_, static_cast<float>(fontSize), color});
    }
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
