/*
 * Registers the tint colour as a field named "color".
 */
#include "engine/render/ColorTint.h"

namespace hunt {

void ColorTint::describe(TypeBuilder<ColorTint>& t) { t.field("color", &ColorTint::color); }

}  // namespace hunt
