#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

namespace hunt {

// The draw list (RenderFrame.h) has a plain struct of this name for the camera's tint pass, so
// the component sits in an inline namespace: it reads as hunt::ColorTint in any file that does
// not also include RenderFrame.h, and the two never share a symbol.
inline namespace filters {

// The colour-tint image filter of the camera on the same object: while enabled, that camera's
// picture is multiplied by `color`.
class ColorTint : public Component {
    HUNT_COMPONENT(ColorTint)
public:
    Color color = Color::white();
    static void describe(TypeBuilder<ColorTint>& t);
};

}  // namespace filters
}  // namespace hunt
