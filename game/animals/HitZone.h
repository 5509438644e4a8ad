#pragma once
#include "game/animals/DamageManager.h"
#include "game/rifle/BQ_BulletHiter.h"

// A hit zone of an animal (head, brain, heart, lungs, body): a strike becomes damage, the
// bullet's damage times DamageMult, handed to the animal's DamageManager with the shot's distance
// and the zone's death variant Suffix; then the strike's sound and impact effect.
class HitZone : public BQ_BulletHiter {
    HUNT_COMPONENT(HitZone)
public:
    int Suffix = 0;
    float DamageMult = 1;
    hunt::Ref<DamageManager> damageManage;

    void awake() override;
    void OnHit(const hunt::RaycastHit& hit, BQ_Bullet& bullet) override;

    static void describe(hunt::TypeBuilder<HitZone>& t);

protected:
    HitZone(int suffix, float mult) : Suffix(suffix), DamageMult(mult) {}
};

// The hit points of the zone: integer damage, the float product truncated toward zero.
int zoneDamage(float mult, int bulletDamage);
