#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace hunt {

class Canvas;
class Graphic;
class Sprite;

// One canvas of this frame, in drawing order.
struct UiCanvasFrame {
    const Canvas* canvas = nullptr;
    float scaleFactor = 1;  // canvas units to screen pixels
    Vector2 size;           // the screen in canvas units
    int sortOrder = 0;
};

enum class UiDrawKind { Image, Text };

// One thing to draw. Rectangles are in canvas units of their canvas, origin top-left, y down.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    int canvas = 0;  // index into UiDrawList::canvases
    Rect rect;
    // Image: the colour to draw (image colour times its widget tint). Text: multiplied into every
    // run's own colour (the widget tint; white when untinted).
    Color color = Color::white();
    const Graphic* source = nullptr;

    // Images. No sprite: a plain colour rectangle.
    const Sprite* sprite = nullptr;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // Texts. The runs belong to the Text component; runsVersion changes when they do.
    const std::vector<RichTextRun>* runs = nullptr;
    uint32_t runsVersion = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    const std::string* font = nullptr;
    bool wrap = false;
};

// An immediate-mode label of the interface pass. Screen pixels, origin top-left, y down.
struct GuiLabel {
    Rect rect;
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::white();
    std::string style;  // the skin's style name ("label", "box", ...), empty for the default
};

// What the interface shows this frame, for the drawing back end: the canvases' items in drawing
// order (later over earlier), then the labels over all of them. Rebuilt by every layout pass;
// the pointers in it are valid until the end of the frame.
struct UiDrawList {
    Vector2 screenSize{1280, 720};
    std::vector<UiCanvasFrame> canvases;
    std::vector<UiDrawItem> items;
};

}  // namespace hunt
