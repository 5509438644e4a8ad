#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiListeners.h"

namespace hunt {

// On or off; a click flips it. Its graphic (a check mark) shows only while it is on. A change
// runs the scene-bound calls with the new state, then the listeners.
class Toggle : public Selectable {
    HUNT_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    std::vector<UiCall> onValueChanged;
    UiListeners<bool> valueListeners;

    int addListener(std::function<void(bool)> fn) { return valueListeners.add(std::move(fn)); }

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies when it changes
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    void pointerClick() override;
    void updateVisuals();

    static void describe(TypeBuilder<Toggle>& t);

private:
    bool isOn_ = true;
};

}  // namespace hunt
