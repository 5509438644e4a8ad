#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class FPSController;
class TimeManager;
namespace hunt {
class Animation;
}

// One rifle of the hunting scene: its tuning, the shot from the centre of the scope view, the
// ammunition cycle (chamber, magazine, reserve; bolt action or semi-automatic), the zoom steps of
// the scope camera, the sway of the model and the casings it throws out.
class Gun : public hunt::Component {
    HUNT_COMPONENT(Gun)
public:
    static hunt::Ref<Gun> instance;
    static bool camDetachChk;

    bool Active = true;
    hunt::Ref<hunt::GameObject> Bullets;
    hunt::Ref<hunt::GameObject> Shell;
    hunt::Ref<hunt::Transform> ShellSpawn;
    hunt::Ref<hunt::Camera> NormalCamera;
    float FireRate = 0.2f;
    float KickPower = 10;
    std::vector<float> ZoomFOVLists;
    int IndexZoom = 0;
    hunt::Vector2 Offset;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    bool HideGunWhileZooming = true;
    hunt::Ref<hunt::AudioClipAsset> SoundGunFire;
    hunt::Ref<hunt::AudioClipAsset> SoundBoltEnd;
    hunt::Ref<hunt::AudioClipAsset> SoundBoltStart;
    hunt::Ref<hunt::AudioClipAsset> SoundReloadStart;
    hunt::Ref<hunt::AudioClipAsset> SoundReloadEnd;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0;
    int gunState = 0;
    hunt::Ref<hunt::AudioSource> audiosource;
    float fovTemp = 60;
    float cooldowntime = 0;
    hunt::Quaternion rotationTemp;
    hunt::Vector3 positionTemp;
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    hunt::Ref<FPSController> FPSmotor;
    hunt::Ref<hunt::Image> crossHairOwnUse;
    hunt::Ref<hunt::Image> simpleAim;
    hunt::Ref<hunt::Slider> mainSlider;
    hunt::Ref<hunt::Camera> followCam;
    hunt::Ref<hunt::Camera> gunCam;
    hunt::Ref<hunt::GameObject> bullet;
    hunt::Ref<hunt::GameObject> firstGun;
    std::vector<hunt::Ref<hunt::GameObject>> gunHideParts;
    hunt::Ref<TimeManager> time;
    hunt::Ref<hunt::GameObject> followCamEndPosition;
    hunt::Ref<hunt::Transform> followInitialPosition;
    hunt::Ref<hunt::ParticleSystem> fireGlow;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    // The bullet camera's supervision (GunLaunch.cpp).
    void lateUpdate() override;

    void Shoot();
    void Reload();
    void Zoom() { Zooming = !Zooming; }
    void ZoomToggle();
    void ZoomDelta(int plus);
    void ZoomButton();
    void ZoomButton1();
    void sliderValue();
    void OffsetAdjust(hunt::Vector2 adj) { Offset = Offset + adj; }
    void SetActive(bool active);
    void CamReset();
    // Switches the last bullet's flight on (invoked 0.01 s after a shot).
    void bulletOn();
    // The bullet camera's launch sequence, started by name (GunLaunch.cpp).
    hunt::Routine GunParts();
    // The end of the bullet camera, when a bullet is destroyed (GunLaunch.cpp).
    void bulletDestroyed();

    static void describe(hunt::TypeBuilder<Gun>& t);
    // Shows or hides an overlay image with what belongs to it (the scope's black surround).
    static void show(const hunt::Ref<hunt::Image>& image, bool visible);

private:
    hunt::Animation* animation() const;
    void playOnce(const hunt::Ref<hunt::AudioClipAsset>& clip);
    void ejectShell();
    void kick(float roll, float vertical);
    void advanceState(hunt::Animation& anim);
    void easeFieldOfView();
    void launchFollowCamera();
    bool wasZooming_ = false;
};
