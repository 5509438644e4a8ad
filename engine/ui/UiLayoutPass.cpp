#include "engine/ui/UiLayoutPass.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hunt {
namespace {

Color stateColor(const Selectable& s) {
    switch (s.state()) {
        case Selectable::State::Pressed:
            return s.pressedColor;
        case Selectable::State::Disabled:
            return s.disabledColor;
        default:
            return s.normalColor;
    }
}

}  // namespace

UiLayoutPass::UiLayoutPass() {
    list_.canvases.reserve(8);
    list_.items.reserve(256);
    hits_.reserve(256);
}

void UiLayoutPass::run(std::span<Canvas* const> canvases, Vector2 screen, uint64_t frame) {
    list_.screenSize = screen;
    list_.canvases.clear();
    list_.items.clear();
    hits_.clear();
    frame_ = frame;
    for (Canvas* canvas : canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        UiCanvasFrame cf;
        cf.canvas = canvas;
        cf.scaleFactor = canvas->scaleFactorFor(screen);
        cf.size = screen / cf.scaleFactor;
        cf.sortOrder = canvas->sortOrder;
        canvasIndex_ = static_cast<int>(list_.canvases.size());
        scale_ = cf.scaleFactor;
        list_.canvases.push_back(cf);
        visit(canvas->gameObject(), {0, 0, cf.size.x, cf.size.y}, true);
    }
}

void UiLayoutPass::visit(GameObject* obj, const Rect& parent, bool isRoot) {
    if (!obj->activeSelf()) return;

    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
    const Transform* own = obj->transform();
    for (const auto& c : obj->components()) {
        Component* comp = c.get();
        if (comp == own || comp->engineState().destroying) continue;
        const TypeInfo* type = comp->typeInfo();
        if (type == &RectTransform::staticType()) {
            if (!rt) rt = static_cast<RectTransform*>(comp);
        } else if (type == &Image::staticType() || type == &Text::staticType()) {
            if (!graphic) graphic = static_cast<Graphic*>(comp);
        } else if (type == &Button::staticType() || type == &Slider::staticType() ||
                   type == &Toggle::staticType()) {
            if (!selectable) selectable = static_cast<Selectable*>(comp);
        } else if (!graphic && (graphic = dynamic_cast<Graphic*>(comp))) {
        } else if (!selectable) {
            selectable = dynamic_cast<Selectable*>(comp);
        }
    }

    // The canvas covers the whole screen whatever its own rect transform says.
    Rect rect = isRoot ? parent : (rt ? rt->computeRect(parent) : parent);
    if (rt) rt->setLayoutInternal(rect, scale_, frame_);

    if (selectable && selectable->enabled()) {
        Graphic* target = selectable->targetGraphic.get();
        if (!target) target = graphic;  // the graphic on its own object
        if (target) target->setTint(stateColor(*selectable));
        if (selectable->typeInfo() == &Slider::staticType())
            static_cast<Slider*>(selectable)->updateVisuals();
        else if (selectable->typeInfo() == &Toggle::staticType())
            static_cast<Toggle*>(selectable)->updateVisuals();
    }

    if (graphic && graphic->enabled()) {
        UiDrawItem& item = list_.items.emplace_back();
        item.canvas = canvasIndex_;
        item.rect = rect;
        item.source = graphic;
        bool draw = true;
        if (graphic->typeInfo() == &Text::staticType()) {
            auto* text = static_cast<Text*>(graphic);
            item.kind = UiDrawKind::Text;
            item.color = text->tint();
            item.runs = &text->runs();
            item.runsVersion = text->runsVersion();
            item.alignment = text->alignment;
            item.font = &text->font;
            draw = !item.runs->empty() && item.color.a > 0;
        } else {
            item.kind = UiDrawKind::Image;
            item.color = graphic->drawnColor();
            if (graphic->typeInfo() == &Image::staticType()) {
                auto* image = static_cast<Image*>(graphic);
                item.sprite = image->sprite.get();
                item.filled = image->imageType == ImageType::Filled;
                item.fillMethod = image->fillMethod;
                item.fillAmount = image->fillAmount();
                item.fillOrigin = image->fillOrigin;
                item.fillClockwise = image->fillClockwise;
                if (item.filled && item.fillAmount <= 0) draw = false;
            }
            draw = draw && item.color.a > 0;
        }
        if (!draw) list_.items.pop_back();
        // Every drawn graphic is a candidate: its raycastTarget flag is read when hit testing.
        hits_.push_back(
            {{rect.x * scale_, rect.y * scale_, rect.width * scale_, rect.height * scale_},
             graphic});
    }

    const Rect childParent = rect;
    for (Transform* child : obj->transform()->children())
        visit(child->gameObject(), childParent, false);
}

}  // namespace hunt
