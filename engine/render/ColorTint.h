#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace hunt {

// The colour-tint image filter of the camera on the same object: while enabled, that camera's
// picture is multiplied by `color`.
class ColorTint : public Component {
    HUNT_COMPONENT(ColorTint)
public:
    Color color = Color::white();
    static void describe(TypeBuilder<ColorTint>& t);
};

}  // namespace hunt
