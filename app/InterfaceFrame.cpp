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

UiText text(Rect r, TextAnchor anchor, float lineSize, float scale) {
    UiText t;
    t.align = horizontal(anchor);
    t.boxWidth = r.width * scale;
    float y = r.y;
    if (vertical(anchor) == 1) y = r.y + (r.height - lineSize) / 2;
    if (vertical(anchor) == 2) y = r.y + r.height - lineSize;
    t.position = {r.x * scale, y * scale};
    return t;
}

}  // namespace

void fillInterface(const UiSystem& ui, RenderFrame& frame) {
    const UiDrawList& list = ui.drawList();
    frame.interface.clear();
    // The frame's interface coordinates are one canvas space; each canvas's units are scaled
    // into screen pixels, which is what the frame's canvas spans.
    frame.canvasSize = list.screenSize;
    for (const UiDrawItem& item : list.items) {
        const float scale = item.canvas < static_cast<int>(list.canvases.size())
                                ? list.canvases[item.canvas].scaleFactor
                                : 1.f;
        if (item.kind == UiDrawKind::Image) {
            UiQuad q;
            q.rect = {item.rect.x * scale, item.rect.y * scale, item.rect.width * scale, item.rect.height * scale};
            q.color = item.color;
            if (item.sprite) {
                q.texture = item.sprite->texture;
                q.uv = item.sprite->uv;
            }
            if (item.filled) {
                q.fill = quadFill(item.fillMethod);
                q.fillAmount = item.fillAmount;
                q.fillOrigin = item.fillOrigin;
                q.clockwise = item.fillClockwise;
            }
            frame.interface.emplace_back(std::move(q));
        } else if (item.runs && !item.runs->empty()) {
            float lineSize = 0;
            for (const RichTextRun& r : *item.runs) lineSize = std::max(lineSize, r.size);
            UiText t = text(item.rect, item.alignment, lineSize, scale);
            if (item.font) t.font = *item.font;
            for (const RichTextRun& r : *item.runs) t.runs.push_back({r.text, r.size * scale, r.color * item.color});
            frame.interface.emplace_back(std::move(t));
        }
    }
    for (const GuiLabel& label : ui.labels()) {
        UiText t = text(label.rect, label.alignment, static_cast<float>(label.fontSize), 1.f);
        t.runs.push_back({label.text, static_cast<float>(label.fontSize), label.color});
        frame.interface.emplace_back(std::move(t));
    }
}

}  // namespace hunt
