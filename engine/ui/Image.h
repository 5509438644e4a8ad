#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace hunt {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite, or a plain colour when there is none, over the object's rectangle. A Filled image
// shows only fillAmount of it: Horizontal from fillOrigin 0 left / 1 right, Vertical from
// 0 bottom / 1 top, Radial360 from 0 bottom / 1 right / 2 top / 3 left, turning clockwise or not.
class Image : public Graphic {
    HUNT_COMPONENT(Image)
public:
    Ref<Sprite> sprite;
    ImageType imageType = ImageType::Simple;  // "type" names the component in scene files
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Always within 0..1, however it was written.
    float fillAmount() const;
    void setFillAmount(float v);  // clamps to 0..1; NaN counts as 0

    static void describe(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::ImageType, "Simple", "Filled");
HUNT_ENUM_NAMES(hunt::FillMethod, "Horizontal", "Vertical", "Radial360");
