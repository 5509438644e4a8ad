#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace hunt {

// Something the interface draws in its object's rectangle: an image or a text. With
// raycastTarget it catches the pointer (and hides whatever lies under it); without, the pointer
// passes through it.
class Graphic : public Component {
    HUNT_COMPONENT(Graphic)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Multiplied into the drawn colour: set by the button, slider or toggle the graphic shows.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    Color drawnColor() const { return color * tint_; }

    // Tell the interface that a pointer target appeared or went; overrides call these first.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(TypeBuilder<Graphic>& t);

protected:
    Graphic() = default;

private:
    Color tint_ = Color::white();
};

}  // namespace hunt
