#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/FirstPersonMotor.h"
#include "engine/render/Camera.h"

// The player's look controller: turns the rig from look input with a delayed, smoothed response,
// adds the rifle's kick, the scope sway (calmed by holding the breath) and the head bob, hands
// walking input to the character motor and raises or lowers the rifle view with the scope.
class FPSController : public hunt::Component {
    HUNT_COMPONENT(FPSController)
public:
    static hunt::Ref<FPSController> instance;

    hunt::Ref<hunt::FirstPersonMotor> motor;
    hunt::Vector2 mouseDirection;
    hunt::Ref<hunt::Camera> FPSCamera;
    hunt::Ref<hunt::GameObject> FPSmain;
    hunt::Ref<hunt::Camera> GunView;
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    float delayMouse = 3;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0;
    float rotationY = 0;
    float rotationXtemp = 0;
    float rotationYtemp = 0;
    hunt::Quaternion originalRotation;
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    // The scope sway's offset from the aim, in degrees (turn, pitch).
    float swayX = 0;
    float swayY = 0;
    float stunY = 0;
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    hunt::Vector3 direction;
    hunt::Vector3 rotationDif;
    hunt::Vector3 lastRotation;
    hunt::Vector3 localCameraPositionTemp;
    hunt::Quaternion localCameraRotationTemp;
    hunt::Vector3 localCameraRotationOffset;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void Move(hunt::Vector3 dir);
    void Aim(hunt::Vector2 dir) { mouseDirection = dir; }
    void Jump(bool jump);
    void Boost(float mult);
    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Stun(float val) { stunY = val; }
    void CameraForceRotation(hunt::Vector3 axis) { localCameraRotationOffset = axis; }
    void HideGun(bool visible);
    void gunViewZoom();
    static float ClampAngle(float angle, float min, float max);

    // The object the look turns: FPSmain, or this one.
    hunt::Transform* turned() const;

    static void describe(hunt::TypeBuilder<FPSController>& t);

private:
    void setGunViewZoom(bool zoom);
};
