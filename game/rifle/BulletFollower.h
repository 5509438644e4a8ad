#pragma once
#include "game/rifle/BQ_ActionPreset.h"

// A preset that puts the action camera beside and behind the bullet, slows the game toward 0.015
// while the bullet closes in, and backs the camera off the hit point at the strike.
class BulletFollower : public BQ_ActionPreset {
    HUNT_COMPONENT(BulletFollower)
public:
    float ZoomMulti = 1;

    void Shoot(hunt::GameObject* bullet) override;
    void FirstDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;
    void TargetDetected(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;
    void TargetHited(BQ_Bullet& bullet, BQ_BulletHiter& target, hunt::Vector3 point) override;

    static void describe(hunt::TypeBuilder<BulletFollower>& t) {
        t.inherit<BQ_ActionPreset>();
        t.field("ZoomMulti", &BulletFollower::ZoomMulti);
    }

private:
    void closeIn(BQ_Bullet& bullet);
};
