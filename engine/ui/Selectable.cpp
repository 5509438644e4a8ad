/*
 * Asks the interface for a new layout whenever a widget appears or goes, and works out the state
 * and the graphic that its tint depends on. Without a UiSystem the three hooks do nothing.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

void Selectable::onEnable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}
void Selectable::onDisable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}
void Selectable::onDestroy() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}

Selectable::State Selectable::state() const {
    // Disabled wins over pressed. Only the flag is tested here, so unlike isInteractable() this
    // ignores whether the object is active.
    if (!interactable) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

Graphic* Selectable::tintedGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::describe(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

}  // namespace hunt
