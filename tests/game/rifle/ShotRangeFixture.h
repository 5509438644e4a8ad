#pragma once
// A flat range with the shot's scene parts (time manager, action camera with the follow preset,
// bullet detector, one plain camera) and targets to switch on: hit receivers at 10 and 60 m, a
// bare box at 30 m, a wall tagged "Player" at 5 m and a plain wall 1 m behind the muzzle. Every
// receiver carries a DamageProbe that records the damage message.
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/rifle/BQ_ActionCamera.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/support/GameFixture.h"

// Answers the bullet's damage message, as an animal's float health would.
class DamageProbe : public hunt::Component {
    HUNT_COMPONENT(DamageProbe)
public:
    float received = 0;
    int messages = 0;
    void ApplyDamage(float damage) {
        received += damage;
        ++messages;
    }
    static void describe(hunt::TypeBuilder<DamageProbe>& t) { t.op("ApplyDamage", &DamageProbe::ApplyDamage); }
};

class ShotRangeFixture : public GameFixture {
protected:
    ShotRangeFixture() {
        hunt::TypeRegistry::global().add<DamageProbe>();
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/shot_range.json"));
        frames(2);
        camera = BQ_ActionCamera::instance.get();
    }
    hunt::GameObject* on(const char* name) {
        hunt::GameObject* o = engine.activeScene()->findByPath(name);
        o->setActive(true);
        return o;
    }
    DamageProbe* probe(const char* name) { return engine.activeScene()->findByPath(name)->getComponent<DamageProbe>(); }
    // A bullet from the muzzle at (0, 1, 0) along +Z, its flight switched on as the rifle does.
    BQ_Bullet* fire() {
        hunt::GameObject* b = engine.instantiate(*engine.activeScene()->findByPath("Templates/Bullet"),
                                                 hunt::Vector3{0, 1, 0}, hunt::Quaternion::identity());
        auto* flight = b->getComponent<BQ_Bullet>();
        flight->setEnabled(true);
        bullet = hunt::Ref<BQ_Bullet>(flight);
        return flight;
    }
    // Frames until the bullet is gone (at most `limit`); the frames run.
    int untilGone(int limit = 1000) {
        int n = 0;
        while (bullet && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    int count(const char* name) {
        int n = 0;
        for (hunt::Scene* s : engine.runningScenes())
            for (const auto& o : s->objects()) n += o->name() == name;
        return n;
    }

    BQ_ActionCamera* camera = nullptr;
    hunt::Ref<BQ_Bullet> bullet;
};
