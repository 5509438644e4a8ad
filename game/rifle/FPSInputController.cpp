#include "game/rifle/FPSInputController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_LevelsContoller.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/GunHanddle.h"
#include "game/state/GlobalScripts.h"

using namespace hunt;

namespace {
// Presses the infrared button as the pointer would (nothing while it is not interactable): the
// button is the one holding the gauge the level setup fills.
void pressInfraredButton() {
    const auto& levels = KQ_LevelsContoller::instance;
    if (!levels || !levels->infraimg) return;
    if (auto* button = levels->infraimg->getComponentInParent<Button>())
        if (button->gameObject()->activeInHierarchy()) button->click();
}
}  // namespace

void FPSInputController::awake() {
    // From this object, unless the scene names them (one front-end per rifle model).
    if (!gunHanddle) gunHanddle = Ref<GunHanddle>(getComponent<GunHanddle>());
    if (!FPSmotor) FPSmotor = Ref<FPSController>(getComponent<FPSController>());
}

void FPSInputController::start() {
    Time::setTargetFrameRate(1000);
    Input::setCursorVisible(false);
}

void FPSInputController::onDisable() {
    Input::setCursorLocked(false);
    Input::setCursorVisible(true);
}

void FPSInputController::update() {
    // The pointer is the player's aim while the hunt runs, and a pointer again on the briefing,
    // the pause and the end panels; moving it to a button there does not swing the view. The
    // clock running out leaves GameStarted set, and an animal's kill leaves both flags alone:
    // the panels say when the hunt is over.
    const auto& flow = KQ_GamePlay_Handler::instance;
    auto hunting = [&] { return GlobalScripts::GameStarted && !GlobalScripts::timeOver && !(flow && flow->panelShown()); };
    // With the pointer locked the pause button is out of its reach: Escape pauses, and on the
    // pause panel Escape again resumes as its Resume button does.
    if (flow && Input::getKeyDown("escape")) {
        if (hunting())
            flow->OnTapPause();
        else if (flow->pauseShownAlone())
            flow->OnTapResume();
    }
    // And so is the infrared button: I presses it.
    if (hunting() && Input::getKeyDown("i")) pressInfraredButton();
    const bool aiming = hunting();
    Input::setCursorLocked(aiming);
    Input::setCursorVisible(!aiming);

    if (FPSmotor) {
        FPSmotor->mouseDirection = aiming ? Vector2{Input::getAxis("Mouse X"), Input::getAxis("Mouse Y")} : Vector2{};
        FPSmotor->Move({Input::getAxis("Horizontal"), 0, Input::getAxis("Vertical")});
        if (FPSmotor->motor) FPSmotor->motor->inputJump = Input::getButton("Jump");
        if (Input::getKey("left shift")) {
            if (FPSmotor->motor) FPSmotor->motor->speedMultiplier = 1.4f;
            FPSmotor->breathHolderValtarget = 0;
        } else {
            FPSmotor->breathHolderValtarget = 1;
        }
    }
    if (!gunHanddle) return;
    if (Input::getButton("Fire1")) gunHanddle->Shoot();
    if (Input::getButtonDown("Fire2")) gunHanddle->Zoom();
    const float wheel = Input::getAxis("Mouse ScrollWheel");
    if (wheel < 0) gunHanddle->ZoomAdjust(-1);
    if (wheel > 0) gunHanddle->ZoomAdjust(1);
    if (Input::getKeyDown("r")) gunHanddle->Reload();
    if (Input::getKeyDown("q")) gunHanddle->SwitchGun();
    if (Input::getKeyDown("z")) gunHanddle->OffsetAdjust({0, -1});
    if (Input::getKeyDown("x")) gunHanddle->OffsetAdjust({0, 1});
    if (Input::getKeyDown("c")) gunHanddle->OffsetAdjust({-1, 0});
    if (Input::getKeyDown("v")) gunHanddle->OffsetAdjust({1, 0});
}

void FPSInputController::describe(TypeBuilder<FPSInputController>& t) {
    t.field("gunHanddle", &FPSInputController::gunHanddle).field("FPSmotor", &FPSInputController::FPSmotor);
}
