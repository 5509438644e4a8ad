/*
 * Works out a canvas's scale and size for a given screen, and adds the canvas to the UiSystem
 * while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace hunt {

float Canvas::scaleFactorFor(Vector2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    // The logarithms below need positive ratios, so an empty screen or reference falls back to a
    // scale of 1.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1.f;
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // A 2560x720 screen on a 1280x720 reference has w = 1 and h = 0; a match of 0.5 gives 2^0.5,
    // about 1.41, and a canvas of about 1810x509 units.
    return std::exp2(w + (h - w) * match);
}

Vector2 Canvas::canvasSizeFor(Vector2 screen) const {
    return screen / scaleFactorFor(screen);
}

void Canvas::onEnable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->addCanvas(this);
}

void Canvas::onDisable() {
    if (auto* ui = Engine::current().system<UiSystem>()) ui->removeCanvas(this);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("constantScaleFactor", &Canvas::constantScaleFactor)
        .field("sortOrder", &Canvas::sortOrder);
}

}  // namespace hunt
