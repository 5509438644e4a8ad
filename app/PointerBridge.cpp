#include "app/PointerBridge.h"

#include "engine/ui/UiSystem.h"

namespace hunt {

void PointerBridge::onPointerAction(const PointerAction& action) {
    PointerEvent e;
    switch (action.kind) {
        case PointerAction::Kind::Press: e.type = PointerEvent::Type::Down; break;
        case PointerAction::Kind::Move: e.type = PointerEvent::Type::Move; break;
        case PointerAction::Kind::Release: e.type = PointerEvent::Type::Up; break;
        case PointerAction::Kind::Cancel: e.type = PointerEvent::Type::Cancel; break;
    }
    e.position = {action.position.x, ui_.screenSize().y - action.position.y};
    // The interface keeps -1 for an empty slot: the mouse and scripted presses become 0, fingers 1 up.
    e.pointerId = action.pointerId < 0 ? 0 : action.pointerId + 1;
    ui_.pointerEvent(e);
}

}  // namespace hunt
