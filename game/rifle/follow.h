#pragma once
#include "game/rifle/BQ_ActionPreset.h"

// The preset of the rifle's own bullet camera. Its flag followChk says whether the bullet camera
// is wanted: set by the rifle when it fires at a green reticle, by the scope ray over a hit
// receiver and by this preset's detections; cleared by the bullet's look-ahead rays when they meet
// something else, and when the bullet is gone.
class follow : public BQ_ActionPreset {
    HUNT_COMPONENT(follow)
public:
    static bool followChk;

    void FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;
    void TargetDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;
    void TargetHited(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;

    static void describe(hunt::TypeBuilder<follow>& t) {
        t.inherit<BQ_ActionPreset>();
        t.staticField("followChk", &followChk);
    }
};
