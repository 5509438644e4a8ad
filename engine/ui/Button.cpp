/*
 * Runs a click's scene-bound calls and then its code listeners, provided the button is
 * interactable.
 */
#include "engine/ui/Button.h"

namespace hunt {

bool Button::click() {
    if (!isInteractable()) return false;
    // A call may destroy this button, so the reference is checked before each further use of its
    // members.
    Ref<Button> self(this);
    for (size_t i = 0; self && i < onClick.size(); ++i) onClick[i].invoke({}, this);
    if (self) clickListeners.call();
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.inherit<Selectable>().field("onClick", &Button::onClick).op("Press", &Button::Press);
}

}  // namespace hunt
