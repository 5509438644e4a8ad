/*
 * Converts between pointer positions, a value and the anchors that show it. A press or drag goes
 * through normalizedAt and setNormalizedValue to setValue, which constrains, stores and notifies.
 * updateVisuals goes the other way, from value to anchors, so a new value shows only once it has
 * run.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace hunt {

float Slider::constrain(float v) const {
    // Sorting the ends lets minValue be the larger one; std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp, as its comparisons are all false.
    if (!(v == v)) v = lo;  // NaN
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    // Read through value(), so the comparison is between constrained values: setting 5 on a 0 to 1
    // slider already at 1 notifies nobody.
    float before = value();
    value_ = constrain(v);
    float now = value_;
    if (now == before) return;
    // A bound call may destroy this slider, so self is tested before each further call and before
    // the listeners.
    Ref<Slider> self(this);
    for (size_t i = 0; self && i < onValueChanged.size(); ++i) onValueChanged[i].invoke(now, this);
    if (self) valueListeners.call(now);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A descending one works: from 10 to 0, the value
    // 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float n) {
    n = std::clamp(n, 0.f, 1.f);
    setValue(minValue + (maxValue - minValue) * n);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // Interface coordinates run left to right and top to bottom.
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        float& lo = horizontal ? mn.x : mn.y;
        float& hi = horizontal ? mx.x : mx.y;
        // With n = 0.25 a reversed fill spans 0.75 to 1, an ordinary one 0 to 0.25.
        if (reversed)
            lo = 1 - n;
        else
            hi = n;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed ? 1 - n : n;
        Vector2 mn{0, 0}, mx{1, 1};
        if (horizontal)
            mn.x = mx.x = at;
        else
            mn.y = mx.y = at;
        handle->anchorMin = mn;
        handle->anchorMax = mx;
    }
}

float Slider::normalizedAt(Vector2 p) const {
    const RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so the pointer is measured against the
    // handle's parent, then the fill's, and only then the slider's own rectangle.
    for (const Ref<RectTransform>* part : {&handleRect, &fillRect}) {
        if (const RectTransform* r = part->get()) {
            if (Transform* parent = r->transform()->parent())
                area = parent->gameObject()->getComponent<RectTransform>();
            if (area) break;
        }
    }
    if (!area) area = getComponent<RectTransform>();
    if (!area) return normalizedValue();
    const Rect& r = area->screenRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float size = horizontal ? r.width : r.height;
    // An area without size cannot place the pointer, so the current value is kept.
    if (size <= 0) return normalizedValue();
    // An area starting at x = 100 and 200 wide puts a pointer at 150 at 0.25, or at 0.75 from
    // right to left.
    float t = horizontal ? (p.x - r.x) / size : (p.y - r.y) / size;
    t = std::clamp(t, 0.f, 1.f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop)
        t = 1 - t;
    return t;
}

void Slider::pointerDown(Vector2 p) {
    // Cleared first, or the offset of an earlier grab would shift a drag that starts beside the
    // handle.
    grabOffset_ = {0, 0};
    // Grabbing the handle keeps it under the finger instead of jumping to the finger's centre.
    if (const RectTransform* h = handleRect.get(); h && h->screenRect().contains(p)) {
        grabOffset_ = p - h->screenRect().center();
        return;
    }
    setNormalizedValue(normalizedAt(p));
}

void Slider::pointerDrag(Vector2 p) {
    // Grabbed 4 pixels right of its centre, a handle dragged to x = 154 is placed for 150.
    setNormalizedValue(normalizedAt(p - grabOffset_));
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.inherit<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
}

}  // namespace hunt
