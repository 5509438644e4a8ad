#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace hunt {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of an interface hierarchy, drawn over the whole screen after the cameras. Its
// objects' rectangles are laid out in canvas units; the scale factor turns them into screen
// pixels. With ScaleWithScreenSize the factor blends the width and height ratios of the screen to
// the reference resolution (in log space, by matchWidthOrHeight: 0 width, 1 height).
// Canvases draw in sortOrder, lowest first; equal orders in the order they were enabled.
class Canvas : public Component {
    HUNT_COMPONENT(Canvas)
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;  // ConstantPixelSize
    int sortOrder = 0;

    float scaleFactorFor(Vector2 screenSize) const;
    // Screen size in canvas units.
    Vector2 canvasSizeFor(Vector2 screenSize) const;

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
