#pragma once
#include "game/rifle/BQ_BulletHiter.h"

// A collider that answers a strike with its sound and impact effect only, and takes no damage.
class Hit_Normal : public BQ_BulletHiter {
    HUNT_COMPONENT(Hit_Normal)
public:
    void OnHit(const hunt::RaycastHit& hit, BQ_Bullet& bullet) override {
        AddAudio(hit.point);
        BQ_BulletHiter::OnHit(hit, bullet);
    }
    static void describe(hunt::TypeBuilder<Hit_Normal>& t) { t.inherit<BQ_BulletHiter>(); }
};
