#pragma once
#include <functional>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiListeners.h"

namespace hunt {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, moved by pressing and dragging over the slider. The
// value is kept exactly as set (0.15 stays 0.15), only clamped and, with wholeNumbers, rounded.
// The fill rectangle's anchors follow the value from the start side; the handle's anchors sit
// at the value. A change runs the scene-bound calls with the value, then the listeners.
class Slider : public Selectable {
    HUNT_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;
    UiListeners<float> valueListeners;

    int addListener(std::function<void(float)> fn) { return valueListeners.add(std::move(fn)); }

    // Always within the range (and whole when asked), however it was written.
    float value() const { return constrain(value_); }
    void setValue(float v);  // notifies when the value changes
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    float normalizedValue() const;
    void setNormalizedValue(float n);

    // Moves the fill and handle anchors to the value (the layout pass calls it).
    void updateVisuals();

    void pointerDown(Vector2 screen) override;
    void pointerDrag(Vector2 screen) override;

    static void describe(TypeBuilder<Slider>& t);

private:
    float constrain(float v) const;
    float normalizedAt(Vector2 screen) const;

    float value_ = 0;
    Vector2 grabOffset_;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
