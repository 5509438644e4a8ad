/*
 * Holds an on/off state and reports its changes. A click passes through pointerClick to setIsOn,
 * which stores the state before notifying, so handlers that read isOn() see the new one.
 */
#include "engine/ui/Toggle.h"

namespace hunt {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // A bound call may destroy this toggle, so self is tested before each further step.
    Ref<Toggle> self(this);
    for (size_t i = 0; self && i < onValueChanged.size(); ++i) onValueChanged[i].invoke(on, this);
    if (self) valueListeners.call(on);
}

void Toggle::pointerClick() {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::updateVisuals() {
    if (Graphic* g = graphic.get()) g->setTint(isOn_ ? Color::white() : Color::clear());
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.inherit<Selectable>()
        .field("isOn", &Toggle::isOn_)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("SetIsOn", &Toggle::setIsOn);
}

}  // namespace hunt
