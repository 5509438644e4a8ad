/*
 * Turns a bullet's strike on a zone into a damage call on the animal's DamageManager, followed by
 * sound and effect. awake settles which manager that is; without one, OnHit still plays sound and
 * effect.
 */
#include "game/animals/HitZone.h"

#include "engine/core/Log.h"
#include "game/rifle/BQ_Bullet.h"

using namespace hunt;

// With mult 0.5 a 25-point bullet does 12, cut down from 12.5.
int zoneDamage(float mult, int bulletDamage) { return static_cast<int>(mult * static_cast<float>(bulletDamage)); }

void HitZone::awake() {
    // A manager assigned beforehand wins over the one on RootObject.
    if (damageManage) return;
    if (RootObject) damageManage = Ref<DamageManager>(RootObject->getComponent<DamageManager>());
    if (!damageManage)
        Log::warning(gameObject()->name() + ": no DamageManager on the animal's root; hits here do no damage");
}

void HitZone::OnHit(const RaycastHit& hit, BQ_Bullet& bullet) {
    const float distance = Vector3::distance(bullet.pointShoot, hit.point);
    if (DamageManager* manager = damageManage.get()) {
        const Vector3 push = bullet.transform()->forward() * static_cast<float>(bullet.HitForce);
        manager->ApplyDamage(zoneDamage(DamageMult, bullet.Damage), push, distance, Suffix);
    }
    AddAudio(hit.point);
    BQ_BulletHiter::OnHit(hit, bullet);
}

void HitZone::describe(TypeBuilder<HitZone>& t) {
    t.inherit<BQ_BulletHiter>();
    t.field("Suffix", &HitZone::Suffix).field("DamageMult", &HitZone::DamageMult).field("damageManage", &HitZone::damageManage);
}
