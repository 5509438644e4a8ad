/*
 * Adds the interface's component classes, shared bases such as Graphic and Selectable included, to
 * the global type registry; each has its own call, so a new component class needs one here too.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace hunt {

void registerUiTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Canvas>();
    r.add<RectTransform>();
    r.add<Graphic>();
    r.add<Image>();
    r.add<Text>();
    r.add<Selectable>();
    r.add<Button>();
    r.add<Slider>();
    r.add<Toggle>();
}

}  // namespace hunt
