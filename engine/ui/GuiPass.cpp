/*
 * Fills the pass's label list and forwards callback registration to the running engine's UiSystem,
 * if there is one.
 */
#include "engine/ui/GuiPass.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

void GuiPass::label(const Rect& rect, std::string_view text, int fontSize, TextAnchor alignment,
                    Color color, std::string_view style) {
    // The vector grows only when its old entries are used up: with 3 stored and count_ at 1, this
    // call overwrites entry 1, whose strings can keep their storage.
    if (count_ == labels_.size()) labels_.emplace_back();
    GuiLabel& l = labels_[count_++];
    l.rect = rect;
    l.text.assign(text);
    l.fontSize = fontSize;
    l.alignment = alignment;
    l.color = color;
    l.style.assign(style);
}

int addGuiCallback(Component* owner, std::function<void(GuiPass&)> fn) {
    Engine* e = Engine::currentOrNull();
    UiSystem* ui = e ? e->system<UiSystem>() : nullptr;
    return ui ? ui->addGui(owner, std::move(fn)) : 0;
}

void removeGuiCallback(int id) {
    Engine* e = Engine::currentOrNull();
    if (UiSystem* ui = e ? e->system<UiSystem>() : nullptr) ui->removeGui(id);
}

}  // namespace hunt
