#include "game/rifle/FPSController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/rifle/Gun.h"

using namespace hunt;

Ref<FPSController> FPSController::instance;

namespace {
// The character controller's speed, from the motor's last move.
float motorSpeed(const Ref<FirstPersonMotor>& motor) { return motor ? motor->velocity().magnitude() : 0.f; }
}  // namespace

Transform* FPSController::turned() const { return FPSmain ? FPSmain->transform() : transform(); }

void FPSController::start() {
    instance = Ref<FPSController>(this);
    if (!FPSCamera) FPSCamera = Ref<Camera>(getComponentInChildren<Camera>(true));
    if (FPSCamera) {
        localCameraPositionTemp = FPSCamera->transform()->localPosition();
        localCameraRotationTemp = FPSCamera->transform()->localRotation();
    }
    motor = Ref<FirstPersonMotor>(getComponent<FirstPersonMotor>());
    if (auto* body = getComponent<Rigidbody>()) body->constraints |= kFreezeRotation;
    originalRotation = turned()->localRotation();
}

float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return Mathf::clamp(angle, min, max);
}

void FPSController::update() {
    const float dt = Time::deltaTime();
    const float scale = Time::timeScale();
    if (motor) motor->speedMultiplier += (1 - motor->speedMultiplier) * dt;
    stunY += (0 - stunY) / 20;

    if (Noise) {
        const float t = Time::time();
        const int r1 = Random::Range(-10, 10);
        const int r2 = Random::Range(-10, 10);
        noisedeltaX += scale * (noiseX * std::cos(t) * r1 / 5 - noisedeltaX) / 100;
        noisedeltaY += scale * (noiseY * std::sin(t) * r2 / 5 - noisedeltaY) / 100;
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }

    // The targets are where the player aims; the sway is an offset about them. Added into the
    // targets, its increments summed without end and the view wandered off the aim (degrees a
    // minute with the mouse still); kept apart and pulled back by a hundredth a frame, it wavers
    // about the aim and settles on it while the breath is held. It stands still with the game.
    swayX += scale * (noisedeltaX * breathHolderVal - swayX / 100);
    swayY += scale * (noisedeltaY * breathHolderVal - swayY / 100);
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult;
    rotationX += (rotationXtemp + swayX - rotationX) / delayMouse * scale;
    rotationY += (rotationYtemp + swayY - rotationY) / delayMouse * scale;
    if (rotationX >= 360 || rotationX <= -360) {
        rotationX = 0;
        rotationXtemp = 0;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    // Pitch about the left axis: a positive pitch looks up.
    const Quaternion yaw = Quaternion::angleAxis(rotationX, Vector3::up());
    const Quaternion pitch = Quaternion::angleAxis(rotationY + stunY, Vector3{-1, 0, 0});
    // When the look turns the head camera itself, the kick's roll is applied here too: the
    // physics step's ease below must not pull the same transform back toward its rest pose, or
    // anything aiming from the camera between the two (a shot fired in an update before this
    // one) would aim from a view the player never saw.
    const bool turnsCamera = FPSCamera && FPSCamera->transform() == turned();
    turned()->setLocalRotation(originalRotation * yaw * pitch *
                               (turnsCamera ? Quaternion::euler(localCameraRotationOffset) : Quaternion::identity()));

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;

    if (FPSCamera) {
        const Vector3 angles = FPSCamera->transform()->eulerAngles();
        rotationDif = angles - lastRotation;
        lastRotation = angles;
    }
}

void FPSController::fixedUpdate() {
    const float s = motorSpeed(motor) * 0.5f;
    float a = 1, f = 0;
    if (s > 3) {
        a = 2;
        f = 1.8f;
    } else if (s > 1) {
        a = 1;
        f = 1;
    }
    const float step = Time::deltaTime();
    localCameraRotationOffset = Vector3::lerp(localCameraRotationOffset, Vector3::zero(), 3 * step);
    if (!FPSCamera) return;
    Transform* cam = FPSCamera->transform();
    const float T = Time::fixedTime();
    const Vector3 bob{a * std::sin(f * T * 5) * 0.2f, a * std::cos(f * T * 10) * 0.3f, 0};
    cam->setLocalPosition(Vector3::lerp(cam->localPosition(), localCameraPositionTemp + bob, 3 * step));
    if (cam == turned()) return;
    const Quaternion target = Quaternion::euler(localCameraRotationTemp.eulerAngles() + localCameraRotationOffset);
    cam->setLocalRotation(Quaternion::lerp(cam->localRotation(), target, 3 * step));
}

void FPSController::Move(Vector3 dir) {
    direction = dir;
    if (dir.sqrMagnitude() > 0) {
        const float length = dir.magnitude();
        const float m = std::min(1.f, length);
        dir = dir / length * (m * m);
    }
    const float heading = turned()->eulerAngles().y;
    const Vector3 world = Quaternion::euler(0, heading, 0) * dir;
    if (motor) motor->inputMoveDirection = world;
}

void FPSController::Jump(bool jump) {
    if (motor) motor->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (motor) motor->speedMultiplier = mult;
}

void FPSController::setGunViewZoom(bool zoom) {
    if (!GunView) return;
    if (auto* animator = GunView->getComponent<Animator>()) animator->setBool("zoom", zoom);
}

void FPSController::HideGun(bool visible) {
    if (!visible) {
        setGunViewZoom(true);
        if (GunView && GunView->enabled()) invoke("gunViewZoom", 0.3f);
    } else {
        setGunViewZoom(false);
        // The switches to the scope asked for in the last 0.3 s are void once it is lowered.
        cancelInvoke("gunViewZoom");
        if (GunView) GunView->setEnabled(true);
    }
}

void FPSController::gunViewZoom() {
    if (GunView) GunView->setEnabled(false);
    Gun* gun = Gun::instance.get();
    if (!gun) return;
    Gun::show(gun->crossHairOwnUse, gun->Zooming);
    // The plain reticle is for the unzoomed view: behind the scope's own cross-hair it goes.
    if (gun->Zooming) Gun::show(gun->simpleAim, false);
}

void FPSController::describe(TypeBuilder<FPSController>& t) {
    using F = FPSController;
    t.field("motor", &F::motor)
        .field("mouseDirection", &F::mouseDirection)
        .field("FPSCamera", &F::FPSCamera)
        .field("FPSmain", &F::FPSmain)
        .field("GunView", &F::GunView)
        .field("sensitivityXMult", &F::sensitivityXMult)
        .field("sensitivityYMult", &F::sensitivityYMult)
        .field("sensitivityX", &F::sensitivityX)
        .field("sensitivityY", &F::sensitivityY)
        .field("minimumX", &F::minimumX)
        .field("maximumX", &F::maximumX)
        .field("minimumY", &F::minimumY)
        .field("maximumY", &F::maximumY)
        .field("delayMouse", &F::delayMouse)
        .field("noiseX", &F::noiseX)
        .field("noiseY", &F::noiseY)
        .field("Noise", &F::Noise)
        .field("rotationX", &F::rotationX)
        .field("rotationY", &F::rotationY)
        .field("rotationXtemp", &F::rotationXtemp)
        .field("rotationYtemp", &F::rotationYtemp)
        .field("originalRotation", &F::originalRotation)
        .field("noisedeltaX", &F::noisedeltaX)
        .field("noisedeltaY", &F::noisedeltaY)
        .field("swayX", &F::swayX)
        .field("swayY", &F::swayY)
        .field("stunY", &F::stunY)
        .field("breathHolderValtarget", &F::breathHolderValtarget)
        .field("breathHolderVal", &F::breathHolderVal)
        .field("direction", &F::direction)
        .field("rotationDif", &F::rotationDif)
        .field("lastRotation", &F::lastRotation)
        .field("localCameraPositionTemp", &F::localCameraPositionTemp)
        .field("localCameraRotationTemp", &F::localCameraRotationTemp)
        .field("localCameraRotationOffset", &F::localCameraRotationOffset)
        .op("Jump", &F::Jump)
        .op("Boost", &F::Boost)
        .op("Holdbreath", &F::Holdbreath)
        .op("Stun", &F::Stun)
        .op("HideGun", &F::HideGun)
        .op("gunViewZoom", &F::gunViewZoom);
    t.staticField("instance", &F::instance);
}
