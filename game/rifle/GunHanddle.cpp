/*
 * Passes each request on to CurrentGun and drops it when there is none, so callers need no check
 * of their own. At start the list of rifles is settled, each is given the shared camera, and
 * SwitchGun(0) picks the first. Switching later changes CurrentGun, and with it the target of all
 * the forwarding calls.
 */
#include "game/rifle/GunHanddle.h"

#include "engine/core/Log.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"

using namespace hunt;

void GunHanddle::start() {
    // A list that is already filled is kept as it is; the search of the children runs only when it
    // is empty.
    if (Guns.empty())
        for (Gun* g : gameObject()->getComponentsInChildren<Gun>(true)) Guns.emplace_back(g);
    if (Guns.empty()) Log::warning(gameObject()->name() + ": no rifles under the gun handle");
    for (auto& g : Guns) {
        if (!g || !FPScamera) continue;
        g->NormalCamera = FPScamera;
        // The field of view is read once, here, before any rifle is selected, and replaces the
        // default of 60.
        g->fovTemp = FPScamera->fieldOfView;
    }
    SwitchGun(0);
}

void GunHanddle::Shoot() {
    if (CurrentGun) CurrentGun->Shoot();
}
void GunHanddle::Zoom() {
    if (CurrentGun) CurrentGun->Zooming = !CurrentGun->Zooming;
}
void GunHanddle::ZoomToggle() {
    if (CurrentGun) CurrentGun->ZoomToggle();
}
void GunHanddle::Reload() {
    if (CurrentGun) CurrentGun->Reload();
}
void GunHanddle::ZoomAdjust(int delta) {
    if (CurrentGun) CurrentGun->ZoomDelta(delta);
}
void GunHanddle::OffsetAdjust(Vector2 delta) {
    if (CurrentGun) CurrentGun->OffsetAdjust(delta);
}
void GunHanddle::HoldBreath(int noiseMult) {
    if (!CurrentGun) return;
    if (FPSController* look = CurrentGun->FPSmotor.get()) look->breathHolderValtarget = static_cast<float>(noiseMult);
}

void GunHanddle::ZoomButton() {
    if (CurrentGun) CurrentGun->ZoomButton();
}
void GunHanddle::ZoomButton1() {
    if (CurrentGun) CurrentGun->ZoomButton1();
}
void GunHanddle::sliderValue() {
    if (CurrentGun) CurrentGun->sliderValue();
}

void GunHanddle::SwitchGun(int index) {
    // Gun::launchFollowCamera disables this same camera, so the rifle cannot be changed until the
    // bullet camera hands the view back.
    if (!FPScamera || !FPScamera->enabled()) return;
    // All rifles go inactive first, so at most one is active afterwards.
    for (auto& g : Guns)
        if (g) g->SetActive(false);
    if (index >= 0 && index < static_cast<int>(Guns.size()) && Guns[index]) {
        GunIndex = index;
        CurrentGun = Guns[index];
        CurrentGun->SetActive(true);
    } else {
        Log::warning(gameObject()->name() + ": no rifle number " + std::to_string(index));
    }
    // The slider runs over zoom indices: four zoom steps give a maximum of 3.
    if (mainSlider && CurrentGun) mainSlider->maxValue = static_cast<float>(CurrentGun->ZoomFOVLists.size()) - 1;
}

void GunHanddle::SwitchGun() {
    // Wraps round at the end: with three rifles, index 2 leads to 3, which becomes 0.
    int next = GunIndex + 1;
    if (next >= static_cast<int>(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::describe(TypeBuilder<GunHanddle>& t) {
    // SwitchGun is overloaded, so these typed pointers choose which version each op name is bound
    // to.
    void (GunHanddle::*switchTo)(int) = &GunHanddle::SwitchGun;
    void (GunHanddle::*switchNext)() = &GunHanddle::SwitchGun;
    t.field("FPScamera", &GunHanddle::FPScamera)
        .field("Guns", &GunHanddle::Guns)
        .field("GunIndex", &GunHanddle::GunIndex)
        .field("CurrentGun", &GunHanddle::CurrentGun)
        .field("mainSlider", &GunHanddle::mainSlider)
        .op("Shoot", &GunHanddle::Shoot)
        .op("Zoom", &GunHanddle::Zoom)
        .op("ZoomToggle", &GunHanddle::ZoomToggle)
        .op("Reload", &GunHanddle::Reload)
        .op("ZoomAdjust", &GunHanddle::ZoomAdjust)
        .op("HoldBreath", &GunHanddle::HoldBreath)
        .op("SwitchGun", switchTo)
        .op("SwitchNextGun", switchNext)
        .op("ZoomButton", &GunHanddle::ZoomButton)
        .op("ZoomButton1", &GunHanddle::ZoomButton1)
        .op("sliderValue", &GunHanddle::sliderValue);
}
