#pragma once
#include "engine/input/PointerListener.h"
#include "engine/ui/PointerEvent.h"

namespace hunt {

class UiSystem;

// Hands the input kit's pointer actions to the interface's event routing: the kit counts y from
// the bottom of the screen, the interface from the top.
class PointerBridge : public PointerListener {
public:
    explicit PointerBridge(UiSystem& ui) : ui_(ui) {}
    void onPointerAction(const PointerAction& action) override;

private:
    UiSystem& ui_;
};

}  // namespace hunt
