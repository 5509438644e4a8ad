#include "app/InterfaceFrame.h"

#include "engine/render/RenderFrame.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace hunt {
namespace {

QuadFill quadFill(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal: return QuadFill::Horizontal;
        case FillMethod::Vertical: return QuadFill::Vertical;
        case FillMethod::Radial360: return QuadFill::Radial360;
    }
    return QuadFill::None;
}

TextAlign horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return TextAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Left;
    }
}

// 0 top, 1 middle, 2 bottom.
int vertical(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight: return 1;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: return 2;
        default: return 0;
    }
}

// Places a text in its rect; the runs and font are the caller's.
void place(UiText& t, Rect r, TextAnchor anchor, float lineSize, float scale, bool wrap = false) {
    t.align = horizontal(anchor);
    t.boxWidth = r.width * scale;
    t.wrap = wrap;
    t.boxHeight = r.height * scale;
    t.valign = vertical(anchor);
    float y = r.y;
    if (wrap) {
        // The drawing back end places the block of lines once it has broken them.
        t.position = {r.x * scale, y * scale};
        return;
    }
    if (vertical(anchor) == 1) y = r.y + (r.height - lineSize) / 2;
    if (vertical(anchor) == 2) y = r.y + r.height - lineSize;
    t.position = {r.x * scale, y * scale};
}

// The frame's interface list is refilled in place: elements, texts and runs left from the last
// frame are written over, so a steady interface is passed on without allocating.
class Refill {
public:
    explicit Refill(std::vector<UiElement>& list) : list_(list) {}
    ~Refill() { list_.resize(used_); }

    UiQuad& quad() {
        UiElement& e = next();
        if (!std::holds_alternative<UiQuad>(e)) e.emplace<UiQuad>();
        UiQuad& q = std::get<UiQuad>(e);
        q = UiQuad{};
        return q;
    }
    // A text with `runs` runs, each to be written over.
    UiText& text(size_t runs, const std::string* font) {
        UiElement& e = next();
        if (!std::holds_alternative<UiText>(e)) e.emplace<UiText>();
        UiText& t = std::get<UiText>(e);
        t.runs.resize(runs);
        if (font)
            t.font = *font;
        else
            t.font = kDefaultFont;
        return t;
    }

private:
    UiElement& next() {
        if (used_ == list_.size()) list_.emplace_back();
        return list_[used_++];
    }
    static inline const std::string kDefaultFont = UiText{}.font;
    std::vector<UiElement>& list_;
    size_t used_ = 0;
};

}  // namespace

void fillInterface(const UiSystem& ui, RenderFrame& frame) {
    const UiDrawList& list = ui.drawList();
    Refill out(frame.interface);
    // The frame's interface coordinates are one canvas space; each canvas's units are scaled
    // into screen pixels, which is what the frame's canvas spans.
    frame.canvasSize = list.screenSize;
    for (const UiDrawItem& item : list.items) {
        const float scale = item.canvas < static_cast<int>(list.canvases.size())
                                ? list.canvases[item.canvas].scaleFactor
                                : 1.f;
        if (item.kind == UiDrawKind::Image) {
            UiQuad& q = out.quad();
            q.rect = {item.rect.x * scale, item.rect.y * scale, item.rect.width * scale, item.rect.height * scale};
            q.color = item.color;
            if (item.sprite) {
                q.texture = item.sprite->drawnTexture();
                q.uv = item.sprite->uv;
            }
            if (item.filled) {
                q.fill = quadFill(item.fillMethod);
                q.fillAmount = item.fillAmount;
                q.fillOrigin = item.fillOrigin;
                q.clockwise = item.fillClockwise;
            }
        } else if (item.runs && !item.runs->empty()) {
            float lineSize = 0;
            for (const RichTextRun& r : *item.runs) lineSize = std::max(lineSize, r.size);
            UiText& t = out.text(item.runs->size(), item.font);
            place(t, item.rect, item.alignment, lineSize, scale, item.wrap);
            for (size_t k = 0; k < item.runs->size(); ++k) {
                const RichTextRun& r = (*item.runs)[k];
                // With the run's own room, so a text that grows within it is copied in place.
                if (t.runs[k].text.capacity() < r.text.capacity()) t.runs[k].text.reserve(r.text.capacity());
                t.runs[k].text = r.text;
                t.runs[k].size = r.size * scale;
                t.runs[k].color = r.color * item.color;
            }
        }
    }
    for (const GuiLabel& label : ui.labels()) {
        UiText& t = out.text(1, nullptr);
        place(t, label.rect, label.alignment, static_cast<float>(label.fontSize), 1.f);
        t.runs[0].text = label.text;
        t.runs[0].size = static_cast<float>(label.fontSize);
        t.runs[0].color = label.color;
    }
}

}  // namespace hunt
