/*
 * Computes an object's rectangle from its parent's and stores the result in canvas units and in
 * screen pixels. Enabling, disabling or destroying the component invalidates the UiSystem's
 * layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

void RectTransform::onEnable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}
void RectTransform::onDisable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}
void RectTransform::onDestroy() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}

// The pivot can stay as it is: with no size or position offset, its two uses in computeRect cancel
// out and the result is the parent's rectangle.
void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Rect RectTransform::computeRect(const Rect& parent) const {
    // One axis at a time. In a parent from 0 to 100, anchors 1 and 1, pivot 1, delta 20 and pos
    // -10 give an empty box at 100, a pivot point at 90 and a span of 70 to 90. Anchors 0 and 1,
    // pivot 0.5, delta -20 and pos 0 give 10 to 90.
    auto axis = [](float pMin, float pSize, float aMin, float aMax, float pivot, float delta,
                   float pos, float& outMin, float& outSize) {
        float boxMin = pMin + aMin * pSize;
        float boxSize = (aMax - aMin) * pSize;
        outSize = boxSize + delta;
        float pivotPoint = boxMin + pivot * boxSize + pos;
        outMin = pivotPoint - pivot * outSize;
    };
    Rect r;
    axis(parent.x, parent.width, anchorMin.x, anchorMax.x, pivot.x, sizeDelta.x, anchoredPosition.x,
         r.x, r.width);
    axis(parent.y, parent.height, anchorMin.y, anchorMax.y, pivot.y, sizeDelta.y,
         anchoredPosition.y, r.y, r.height);
    return r;
}

void RectTransform::setLayoutInternal(const Rect& canvasRect, float scale, uint64_t frame) {
    canvasRect_ = canvasRect;
    screenRect_ = {canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale,
                   canvasRect.height * scale};
    layoutFrame_ = frame;
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace hunt
