#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace hunt {

struct PointerEvent;

// Base of the widgets that take the pointer: buttons, sliders, toggles. A widget takes nothing
// while it is not interactable, disabled, or on an inactive object. Its target graphic (the
// graphic on its own object when none is set) is tinted by its state's colour.
class Selectable : public Component {
    HUNT_COMPONENT(Selectable)
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, enabled and on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    State state() const;
    bool isPressed() const { return pressed_; }
    Graphic* tintedGraphic() const;

    // Pointer routing (UiSystem). Position in screen pixels.
    virtual void pointerDown(Vector2 /*screen*/) {}
    virtual void pointerDrag(Vector2 /*screen*/) {}
    // Release over the widget that was pressed: a click.
    virtual void pointerClick() {}
    void setPressedInternal(bool p) { pressed_ = p; }

    // Tell the interface that a widget appeared or went; overrides call these first.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Selectable>& t);

protected:
    Selectable() = default;

private:
    bool pressed_ = false;
};

}  // namespace hunt
