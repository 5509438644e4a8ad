// The shot, headless: the busiest frame of a hunt (16 animals placed with their own behaviour, a
// bullet in flight with its strike and look-ahead rays, its detector, the scope ray and the follow
// camera), and a heart shot at 120 m from the trigger to the strike in simulated time with its
// cost in real time. Goal for the busiest frame: 0.17 ms on one core (1% of a 60 Hz frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "app/EngineSetup.h"
#include "engine/anim/Animation.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/animals/DamageManager.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/SmoothFollow.h"
#include "game/state/GlobalScripts.h"

namespace hunt {
namespace {

constexpr float kDt = 1.f / 60;

// The hunting scene at the last level (seven deer) with nine more deer placed about the player,
// so sixteen animals wander; one more stands still far down the line of fire as the target.
struct Hunt {
    Engine engine;
    Gun* gun = nullptr;
    FPSController* look = nullptr;
    GameObject* target = nullptr;

    explicit Hunt(float distance, bool crowd) {
        Log::setQuiet(true);
        Statics::global().reset();
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", {});
        GlobalScripts::CurrLevelIndex = crowd ? 15 : 0;
        engine.scenes().loadNow("KQ_MYGame_Play");
        frames(60);
        KQ_GamePlay_Handler::instance->OnObjectiveOk();
        frames(30);
        gun = Gun::instance.get();
        gun->Spread = 0;
        look = engine.find("players")->getComponent<FPSController>();
        Prefab* deer = engine.assets().get<Prefab>(crowd ? "Deer" : "Stag");
        if (crowd)
            for (int i = 0; i < 9; ++i)
                engine.instantiate(*deer->root(), Vector3{-60.f + 15 * i, 0, 40.f + 7 * (i % 3)},
                                   Quaternion::euler(0, 40.f * i, 0));
        // The target: a placed animal taken off its own behaviour (the crowd keeps theirs).
        for (auto* a : engine.findObjectsOfType<DamageManager>()) {
            target = a->gameObject();
            break;
        }
        for (const auto& c : target->components())
            if (!dynamic_cast<DamageManager*>(c.get()) && !dynamic_cast<Animation*>(c.get()) &&
                !dynamic_cast<Transform*>(c.get()) && !dynamic_cast<Rigidbody*>(c.get()))
                c->setEnabled(false);
        target->transform()->setPosition({0, 0, distance});
        target->transform()->setEulerAngles({0, 90, 0});
        frames(2);
    }
    ~Hunt() { Statics::global().reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }
    void aimAtHeart() {
        Transform* heart = nullptr;
        for (GameObject* o : engine.findGameObjectsWithTag("Heart"))
            if (o->transform()->isChildOf(target->transform())) heart = o->transform();
        const Vector3 d = heart->position() - gun->NormalCamera->transform()->position();
        look->rotationX = look->rotationXtemp = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
        look->rotationY = look->rotationYtemp = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * Mathf::Rad2Deg;
        frames(3);
    }
    int animals() const { return static_cast<int>(engine.findObjectsOfType<DamageManager>().size()); }
    // Fires and runs frames until the bullet rides with the follow camera trailing it.
    bool fireAndRide() {
        aimAtHeart();
        gun->gunState = 0;
        gun->AmmoIn = 1;
        gun->timefire = -10;
        gun->Shoot();
        auto* smooth = gun->followCam->getComponent<SmoothFollow>();
        for (int i = 0; i < 2000 && gun->bullet && !smooth->enabled(); ++i) engine.frame(kDt);
        return gun->bullet && smooth->enabled();
    }
};

void BM_BusiestHuntFrame(benchmark::State& state) {
    Hunt hunt(1500, true);
    const int animals = hunt.animals();
    if (!hunt.fireAndRide()) {
        state.SkipWithError("no ride");
        return;
    }
    for (auto _ : state) {
        hunt.engine.frame(kDt);
        // A bullet near the target: taken away before it strikes, and the next shot, untimed.
        if (!hunt.gun->bullet || hunt.gun->bullet->transform()->position().z > 1300) {
            state.PauseTiming();
            if (hunt.gun->bullet) hunt.gun->bullet->getComponent<BQ_Bullet>()->LifeEnd();
            while (hunt.gun->bullet) hunt.engine.frame(kDt);
            hunt.frames(5);
            if (!hunt.fireAndRide()) state.SkipWithError("no ride");
            state.ResumeTiming();
        }
    }
    state.counters["animals"] = animals;
}
BENCHMARK(BM_BusiestHuntFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ShotFromTriggerToStrikeAt120m(benchmark::State& state) {
    double realSim = 0, gameSim = 0, frames = 0;
    int killed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto hunt = std::make_unique<Hunt>(120, false);
        hunt->aimAtHeart();
        const double game0 = Time::time(), real0 = Time::realtimeSinceStartup();
        state.ResumeTiming();
        hunt->gun->Shoot();
        int n = 0;
        while (hunt->gun->bullet && n < 20000) {
            hunt->engine.frame(kDt);
            ++n;
        }
        state.PauseTiming();
        realSim = Time::realtimeSinceStartup() - real0;
        gameSim = Time::time() - game0;
        frames = n;
        killed = DamageManager::KilledAnimal;
        hunt.reset();
        state.ResumeTiming();
    }
    state.counters["sim_real_s"] = realSim;
    state.counters["sim_game_s"] = gameSim;
    state.counters["frames"] = frames;
    state.counters["killed"] = killed;
}
BENCHMARK(BM_ShotFromTriggerToStrikeAt120m)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hunt

BENCHMARK_MAIN();
