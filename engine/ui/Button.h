#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiListeners.h"

namespace hunt {

// A press and release over it clicks it: its scene-bound calls run, then its listeners.
class Button : public Selectable {
    HUNT_COMPONENT(Button)
public:
    std::vector<UiCall> onClick;
    UiListeners<> clickListeners;

    int addListener(std::function<void()> fn) { return clickListeners.add(std::move(fn)); }
    // Clicks it as the pointer would: nothing happens when it is not interactable.
    bool click();

    void pointerClick() override { click(); }
    // The "Press" operation: a click from a message, a delayed call or the console.
    void Press() { click(); }

    static void describe(TypeBuilder<Button>& t);
};

}  // namespace hunt
