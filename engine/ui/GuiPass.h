#pragma once
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace hunt {

class Component;

// The immediate-mode interface pass: callbacks registered with UiSystem::addGui run once per
// frame, in UiSystem's draw, and add labels. The list is emptied at the start of every pass.
// Reuses its storage, so a steady pass allocates nothing.
class GuiPass {
public:
    void label(const Rect& screenRect, std::string_view text, int fontSize = 14,
               TextAnchor alignment = TextAnchor::UpperLeft, Color color = Color::white(),
               std::string_view style = {});

    Vector2 screenSize() const { return screenSize_; }
    std::span<const GuiLabel> labels() const { return {labels_.data(), count_}; }

    void beginInternal(Vector2 screenSize) {
        screenSize_ = screenSize;
        count_ = 0;
    }

private:
    Vector2 screenSize_{1280, 720};
    std::vector<GuiLabel> labels_;
    size_t count_ = 0;
};

// Registers an interface-pass callback of `owner` with the running engine's UiSystem; it runs
// while the owner is active and enabled, and goes away with the owner. 0 when there is no
// UiSystem.
int addGuiCallback(Component* owner, std::function<void(GuiPass&)> fn);
void removeGuiCallback(int id);

}  // namespace hunt
