/*
 * Turns touches on six screen areas into looking, walking, jumping, breath holding, firing and
 * zooming. awake finds the look controller and the rifle front-end, and start decides by touch
 * support whether this component stays enabled. update hands the areas the current screen size
 * before it reads them, then redraws the walking area. Areas are measured in screen pixels, and
 * placeImage converts them to canvas units.
 */
#include "game/rifle/FPSInputControllerMobile.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/GunHanddle.h"

using namespace hunt;

namespace {
// Falls back to 1280 by 720 when there is no UI system, so the layout still has a size to work
// from.
Vector2 screenSize() {
    if (auto* ui = Engine::current().system<UiSystem>()) return ui->screenSize();
    return {1280, 720};
}
// Puts an image's rectangle at a screen rectangle (pixels from the top-left), in canvas units.
void placeImage(const Ref<Image>& image, Vector2 centre, Vector2 size, Vector2 screen) {
    if (!image) return;
    auto* rect = image->getComponent<RectTransform>();
    auto* parent = rect && rect->transform()->parent() ? rect->transform()->parent()->gameObject()->getComponent<RectTransform>() : nullptr;
    if (!rect || !parent || screen.x <= 0) return;
    // Canvas units per pixel: a parent 1920 wide on a 1280-pixel screen gives 1.5, so 100 pixels
    // become 150 units. The width sets the factor for both axes, and a parent of zero width counts
    // as 1.
    const float k = parent->rect().width > 0 ? parent->rect().width / screen.x : 1.f;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = centre * k;
    rect->sizeDelta = size * k;
}
}  // namespace

void FPSInputControllerMobile::awake() {
    // From this object, unless the scene names them (one front-end per rifle model).
    if (!gunHanddle) gunHanddle = Ref<GunHanddle>(getComponent<GunHanddle>());
    if (!FPSmotor) FPSmotor = Ref<FPSController>(getComponent<FPSController>());
}

void FPSInputControllerMobile::start() {
    Time::setTargetFrameRate(1000);
    const bool touch = Input::touchSupported();
    if (touchPanel) touchPanel->setActive(touch);
    if (!touch) {
        // Disabled here, the component gets no updates, and the desktop mapping keeps control.
        setEnabled(false);
        return;
    }
    if (auto* desktop = getComponent<FPSInputController>()) desktop->setEnabled(false);
    const Vector2 screen = screenSize();
    for (TouchScreenVal* area : {&touchMove, &touchAim, &touchShoot, &touchZoom, &touchJump, &touchBreath}) {
        area->place(screen);
        area->buttonPosition = area->buttonPositionInitial;
        placeImage(area->ImgBG, area->AreaTouch.center(), area->AreaTouch.size(), screen);
    }
}

void FPSInputControllerMobile::update() {
    const Vector2 screen = screenSize();
    for (TouchScreenVal* area : {&touchMove, &touchAim, &touchShoot, &touchZoom, &touchJump, &touchBreath})
        area->place(screen);
    if (FPSmotor) {
        const Vector2 drag = touchAim.dragDirection(true);
        // A positive mouseDirection.y looks up while screen pixels count from the top, hence the
        // changed sign.
        FPSmotor->mouseDirection = Vector2{drag.x, -drag.y} * TouchSensMult;
        const Vector2 walk = touchMove.touchDirection(false);
        FPSmotor->Move({walk.x, 0, walk.y});
        const bool jump = Input::getButton("Jump") || touchJump.pressed();
        if (FPSmotor->motor) FPSmotor->motor->inputJump = jump;
        FPSmotor->breathHolderValtarget = touchBreath.pressed() ? 0.f : 1.f;
    }
    if (gunHanddle) {
        if (touchShoot.pressed()) gunHanddle->Shoot();
        if (touchZoom.released()) gunHanddle->ZoomToggle();
    }
    drawMoveArea(screen);
}

void FPSInputControllerMobile::drawMoveArea(Vector2 screen) {
    TouchScreenVal& m = touchMove;
    const float dt = Time::deltaTime();
    // Let go, the thumb eases home by 5% of the remaining way per frame at 60 frames a second. The
    // cap at 1 stops a frame longer than a third of a second from overshooting.
    if (m.IsPressed) m.buttonPosition = m.controllerPositionNext;
    else m.buttonPosition = m.buttonPosition + (m.buttonPositionInitial - m.buttonPosition) * std::min(1.f, 3 * dt);
    placeImage(m.ImgBG, m.AreaTouch.center(), m.AreaTouch.size(), screen);
    // An area 200 wide gets a thumb of 100, or 150 while pressed.
    const float side = m.AreaTouch.width / 2 * (m.IsPressed ? 1.5f : 1.f);
    placeImage(m.ImgButton ? m.ImgButton : ImgButton, m.buttonPosition, {side, side}, screen);
}

void FPSInputControllerMobile::describe(TypeBuilder<FPSInputControllerMobile>& t) {
    using M = FPSInputControllerMobile;
    t.field("gunHanddle", &M::gunHanddle)
        .field("FPSmotor", &M::FPSmotor)
        .field("touchMove", &M::touchMove)
        .field("touchAim", &M::touchAim)
        .field("touchShoot", &M::touchShoot)
        .field("touchZoom", &M::touchZoom)
        .field("touchJump", &M::touchJump)
        .field("touchBreath", &M::touchBreath)
        .field("ImgButton", &M::ImgButton)
        .field("TouchSensMult", &M::TouchSensMult)
        .field("touchPanel", &M::touchPanel);
}
