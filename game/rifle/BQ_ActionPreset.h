#pragma once
#include "engine/core/GameObject.h"

class BQ_ActionCamera;
class BQ_Bullet;
class BQ_BulletHiter;
class bulletDetector;

// A way of watching a bullet: the action camera hands one to every new bullet, and the bullet
// reports the moments of its flight to it. The base hooks mark on the camera what was detected
// and struck, and only when the scene has a bullet detector.
class BQ_ActionPreset : public hunt::Component {
    HUNT_COMPONENT(BQ_ActionPreset)
public:
    hunt::Ref<BQ_ActionCamera> ActionCam;
    hunt::Ref<bulletDetector> cam;

    // Finds the scene's action camera and bullet detector.
    void Initialize();

    virtual void Shoot(hunt::GameObject* bullet);
    virtual void FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point);
    virtual void TargetDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point);
    virtual void TargetHited(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point);
    virtual void OnBulletDestroy();

    static void describe(hunt::TypeBuilder<BQ_ActionPreset>& t);
};
