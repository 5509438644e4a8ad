#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

class BQ_ActionPreset;

// The scene's cinematic camera: takes the view over from every other camera for a while,
// follows or looks at a point, keeps clear of walls, and eases the time scale toward a
// slow-motion target. Presets (BQ_ActionPreset) set it up for each bullet.
class BQ_ActionCamera : public hunt::Component {
    HUNT_COMPONENT(BQ_ActionCamera)
public:
    static hunt::Ref<BQ_ActionCamera> instance;
    static float initialFixedTimeStep;

    std::vector<hunt::Ref<BQ_ActionPreset>> ActionPresets;
    hunt::Ref<hunt::GameObject> ObjectLookAt;
    hunt::Ref<hunt::GameObject> ObjectFollowing;
    hunt::Ref<hunt::GameObject> ObjectLookAtRoot;
    hunt::Vector3 PositionHit;
    float TimeDuration = 2;
    float SlowTimeDuration = 2;
    int PresetIndex = 0;
    bool RandomIndex = true;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float timeTemp = 0;
    float slowtimeTemp = 0;
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    float timeScaleTarget = 1;
    bool cameraTemp = false;
    bool Follow = false;
    float Length = 15;
    float LengthMult = 1;
    float lengthCast = 0;
    float Damping = 10;
    int IgnoreCameraLayer = 11;
    float ColliderOffset = 1;
    hunt::Ref<hunt::Light> SpotLight;
    hunt::Ref<hunt::Camera> MainCamera;
    bool timeSetByBQK = false;
    std::vector<hunt::Ref<hunt::Camera>> cams;
    hunt::Vector3 CameraOffset;
    hunt::Vector3 LookAtOffset;
    hunt::Vector3 cameraPosition;
    hunt::Vector3 lookAtPosition;
    bool CollisionEnabled = true;
    bool onWallCollision = false;
    bool HaveAnotherTimeSytem = false;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    // A preset for a new bullet: none when the list is empty; entry PresetIndex when RandomIndex
    // is off and the index is valid; otherwise a random entry.
    BQ_ActionPreset* GetPresets();
    void ActionBullet(float duration);
    void setTarget();
    void SetPosition(hunt::Vector3 position, bool blend);
    void SetPositionDistance(hunt::Vector3 position, bool blend);
    void SetLookAtPosition(hunt::Vector3 position);
    void Slowmotion(float scale, float duration);
    void SlowmotionOnce(float scale, float duration);
    void SlowmotionNow(float scale, float duration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void CameraActive();
    void CameraRestore();
    void ClearTarget();

    static void describe(hunt::TypeBuilder<BQ_ActionCamera>& t);

private:
    static float now();
};
