#pragma once
// The hunting scene with the hunt under way, one animal of the level moved to a known spot side
// on, and the player's view turned onto a chosen point of it: shots go through the real rifle,
// bullet, cameras and zones.
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/core/AssetRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/data/Prefab.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/state/GlobalScripts.h"
#include "game/support/GameFixture.h"

class HuntShotFixture : public GameFixture {
protected:
    // Level `level`, briefing acknowledged, the first animal standing `distance` metres ahead of
    // the player, its left flank toward him, the others well off the line of fire.
    void hunt(int level = 0, float distance = 120) {
        GlobalScripts::CurrLevelIndex = level;
        ASSERT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
        frames(60);
        KQ_GamePlay_Handler::instance->OnObjectiveOk();
        frames(30);
        gun = engine.find("players/FPSCamera/Guns/Gun0")->getComponent<Gun>();
        gun->Spread = 0;  // the first rifle's spread would scatter shots over a hand's width at 120 m
        look = engine.find("players")->getComponent<FPSController>();
        scope = engine.find("players/FPSCamera")->getComponent<hunt::Camera>();
        follow = engine.find("players/FPSCamera/FollowCam")->getComponent<hunt::Camera>();
        int others = 0;
        for (auto* a : engine.findObjectsOfType<DamageManager>()) {
            standStill(*a->gameObject());
            if (!animal)
                animal = a->gameObject();
            else
                a->transform()->setPosition({-80.f, 0, 20.f * ++others});
        }
        ASSERT_TRUE(animal);
        animal->transform()->setPosition({0, 0, distance});
        animal->transform()->setEulerAngles({0, 90, 0});
        frames(2);
    }
    // The animal's own behaviour (wandering, fleeing, its navigation agent) switched off: it stands
    // where the test puts it, playing its clip.
    static void standStill(hunt::GameObject& a) {
        for (const auto& c : a.components())
            if (!dynamic_cast<DamageManager*>(c.get()) && !dynamic_cast<hunt::Animation*>(c.get()) &&
                !dynamic_cast<hunt::Transform*>(c.get()) && !dynamic_cast<hunt::Rigidbody*>(c.get()))
                c->setEnabled(false);
    }
    hunt::GameObject* zone(const char* tag) {
        for (auto* o : engine.findGameObjectsWithTag(tag))
            if (o->transform()->isChildOf(animal->transform())) return o;
        return nullptr;
    }
    // Turns the view onto a world point (the look controller's own angles, so it holds them).
    void aimAt(hunt::Vector3 point) {
        const hunt::Vector3 eye = scope->transform()->position();
        const hunt::Vector3 d = point - eye;
        const float yaw = std::atan2(d.x, d.z) * hunt::Mathf::Rad2Deg;
        const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * hunt::Mathf::Rad2Deg;
        look->rotationX = look->rotationXtemp = yaw;
        look->rotationY = look->rotationYtemp = pitch;
        frames(3);
    }
    void aimAtZone(const char* tag) { aimAt(zone(tag)->transform()->position()); }
    // Fires and runs frames until the bullet is gone (at most `limit`); the frames run.
    int fireAndWait(int limit = 4000) {
        gun->Shoot();
        int n = 0;
        while (n < limit && (gun->bullet || n == 0)) {
            frames(1);
            ++n;
        }
        return n;
    }

    Gun* gun = nullptr;
    FPSController* look = nullptr;
    hunt::Camera* scope = nullptr;
    hunt::Camera* follow = nullptr;
    hunt::GameObject* animal = nullptr;
};
