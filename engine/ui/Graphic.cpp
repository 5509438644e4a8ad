/*
 * Invalidates the UiSystem's layout, if there is such a system, whenever a graphic is enabled,
 * disabled or destroyed, and registers the fields that derived graphics inherit.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

void Graphic::onEnable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}
void Graphic::onDisable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}
void Graphic::onDestroy() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->invalidateLayout();
}

void Graphic::describe(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace hunt
