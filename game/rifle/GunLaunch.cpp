// The rifle's side of the bullet camera: the launch when a shot is fired at a green reticle, the
// launch sequence GunParts, the supervision of the cameras after every frame, and the end when a
// bullet is gone.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "game/hunt/TimeManager.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/Gun.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletDetector.h"
#include "game/rifle/follow.h"

using namespace hunt;

namespace {
void slowMotion(float factor, float length) {
    if (bulletDetector* d = bulletDetector::instance.get()) d->slowMotionNow(factor, length);
}

// The bullet's launch child `i`: its own children in order, leaving out the follow camera once it
// rides on the bullet. Null (with a line in the log) when the bullet has no such child.
Transform* launchChild(GameObject& bullet, int i, const Camera* rider) {
    int seen = 0;
    for (Transform* child : bullet.transform()->children()) {
        if (rider && child == rider->transform()) continue;
        if (seen++ == i) return child;
    }
    Log::warning(bullet.name() + ": no child " + std::to_string(i) + " with a launch animation");
    return nullptr;
}

Animator* launchAnimator(GameObject& bullet, int i, const Camera* rider) {
    Transform* child = launchChild(bullet, i, rider);
    return child ? child->gameObject()->getComponent<Animator>() : nullptr;
}
}  // namespace

void Gun::launchFollowCamera() {
    if (!followCam) {
        Log::warning(gameObject()->name() + ": no follow camera; the shot flies unfollowed");
        invoke("bulletOn", 0.01f);
        return;
    }
    if (followInitialPosition) followCam->transform()->setRotation(followInitialPosition->rotation());
    followCam->setEnabled(true);
    if (fireGlow) fireGlow->play();
    if (!NormalCamera || !NormalCamera->enabled()) {
        // A sequence is running already: this bullet flies on its own, as an unaimed one does,
        // so that it ends (and lets normal speed come back) rather than waiting at the muzzle.
        invoke("bulletOn", 0.01f);
        return;
    }
    NormalCamera->setEnabled(false);
    if (gunCam) gunCam->setEnabled(false);
    if (firstGun) firstGun->setActive(true);
    for (auto& part : gunHideParts)
        if (part) part->setActive(false);
    if (GameObject* animalCamera = Engine::current().find("AnimalCamera"))
        if (auto* c = animalCamera->getComponent<Camera>()) c->setEnabled(false);
    // The time manager eases the slow motion back only while a bullet camera runs: left running,
    // it would hold the hunt at half speed.
    if (time) {
        time->setEnabled(true);
        time->DoSlowotion(0.01f, 300);
    }
    if (followCamEndPosition) Tween::moveTo(followCam->gameObject(), followCamEndPosition->transform()->position(), 0.045f);
    show(crossHairOwnUse, false);
    show(simpleAim, false);
    startRoutine("GunParts");
}

Routine Gun::GunParts() {
    // The bullet this sequence launched, whatever the rifle fires meanwhile.
    const Ref<GameObject> launched = bullet;
    co_await seconds(0.0455f);
    if (launched && followCam) {
        Tween::lookTo(followCam->gameObject(), launched->transform()->position(), 0.01f);
        // Whatever ends the bullet, its own strike or anything else, the camera gets off first and
        // the bullet's destruction hook brings it back under the scope.
        followCam->transform()->setDetachOnParentDestroy(true);
        followCam->transform()->setParent(launched->transform());
    }
    co_await seconds(0.0001f);
    if (launched) {
        if (auto* flight = launched->getComponent<BQ_Bullet>()) flight->setEnabled(true);
        else Log::warning(launched->name() + ": no BQ_Bullet; the launched never flies");
    }
    slowMotion(0.004f, 400);
    co_await seconds(0.002f);
    if (launched)
        if (Animator* a = launchAnimator(*launched, 0, followCam.get())) a->setEnabled(true);
    co_await seconds(0.008f);
    if (launched)
        if (Animator* a = launchAnimator(*launched, 1, followCam.get())) a->setEnabled(true);
    co_await seconds(0.008f);
    if (launched) {
        for (int i = 0; i < 2; ++i)
            if (Transform* child = launchChild(*launched, i, followCam.get())) child->gameObject()->setActive(false);
        if (auto* trail = launched->getComponent<TrailRenderer>()) trail->setEnabled(true);
        else Log::warning(launched->name() + ": no trail renderer");
    }
    if (BQ_Bullet* newest = BQ_Bullet::inst.get())
        if (newest->frontShine) newest->frontShine->setActive(true);
    slowMotion(0.01f, 600);
    co_await seconds(0.009f);
    if (time) time->DoSlowotion(0.01f, 300);
    // Only while the bullet still flies: once it is gone the camera stays put under the scope.
    if (launched && followCam)
        if (auto* smooth = followCam->getComponent<SmoothFollow>()) {
            smooth->target = nullptr;
            if (Transform* behind = launched->transform()->find("Behind")) smooth->target = Ref<Transform>(behind);
            else Log::warning(launched->name() + ": no 'Behind' child; the follow camera looks for one");
            smooth->setEnabled(true);
        }
    if (time) time->DoSlowotion(0.9f, 100);
    if (fireGlow) fireGlow->stop();
    if (firstGun) firstGun->setActive(false);
    for (auto& part : gunHideParts)
        if (part) part->setActive(true);
}

void Gun::lateUpdate() {
    if (!followCam) return;
    if (bullet && camDetachChk) {
        followCam->transform()->setParent(nullptr);
        camDetachChk = false;
    }
    if (!follow::followChk || !bullet) {
        if (NormalCamera && !NormalCamera->enabled()) {
            NormalCamera->setEnabled(true);
            // Back to a raised scope, the rifle stays out of the view it looks through.
            if (gunCam) gunCam->setEnabled(!(Zooming && HideGunWhileZooming));
        }
        if (followCam->enabled()) followCam->setEnabled(false);
    }
}

void Gun::bulletDestroyed() {
    if (followCam) followCam->transform()->setParent(nullptr);
    if (time) time->setEnabled(false);
    CamReset();
    follow::followChk = false;
}
