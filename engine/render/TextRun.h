#pragma once
#include <string>

#include "engine/math/Color.h"

namespace hunt {

// A stretch of text in one size and colour. Rich-text tags are parsed by the caller into runs;
// '\n' breaks the line.
struct TextRun {
    std::string text;  // UTF-8
    float size = 24;   // pixel height of the font (canvas units)
    Color color = Color::white();
};

enum class TextAlign { Left, Center, Right };

}  // namespace hunt
