/*
 * Keeps the fill amount within range on both writing and reading, and registers the image's fields
 * on top of those of Graphic.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace hunt {
namespace {
float clamp01(float v) {
    return v >= 0 ? std::min(v, 1.f) : 0.f;
}  // NaN fails v >= 0
}  // namespace

float Image::fillAmount() const {
    // Clamped again here because describe registers the raw member, which can thus be written
    // without the setter.
    return clamp01(fillAmount_);
}
void Image::setFillAmount(float v) {
    fillAmount_ = clamp01(v);
}

void Image::describe(TypeBuilder<Image>& t) {
    t.inherit<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount_)
        .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace hunt
