// The player rig and the active rifle in the hunting scene, headless, hunting, no shot: what their
// components cost a frame (goal: at most 20 us on one core) and what they allocate in a steady
// frame (goal: nothing). Two ways of looking at it:
//   - their own hooks called in a loop (the look controller, the motor, the rifle, its mapping),
//     weighted as a 60 fps frame weighs them: one update and 0.83 physics steps;
//   - whole headless frames with the rig active against frames with the rig put away, which also
//     counts the engine's work for them (the capsule's sweep in the physics step, the rifle's clip
//     sampling, the rifle camera's animator).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Console.h"
#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/physics/FirstPersonMotor.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/Timer.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/Gun.h"
#include "tests/support/CountingAllocator.h"

namespace hunt {
namespace {

constexpr float kFrame = 1.f / 60;

struct Hunt {
    Engine engine;
    Gun* gun = nullptr;
    FPSController* look = nullptr;
    FirstPersonMotor* motor = nullptr;
    FPSInputController* mapping = nullptr;
    GameObject* rig = nullptr;

    bool open() {
        Statics::global().reset();
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", EngineServices{});
        if (!engine.scenes().loadNow("KQ_MYGame_Play")) return false;
        engine.frame(kFrame);
        KQ_GamePlay_Handler::instance->OnObjectiveOk();
        if (Timer::timemanager) Timer::timemanager->time = 1e9f;  // the level never runs out here
        for (int i = 0; i < 120; ++i) engine.frame(kFrame);  // settled, the first allocations done
        gun = Gun::instance.get();
        look = FPSController::instance.get();
        rig = engine.find("players");
        if (!gun || !look || !rig) return false;
        motor = look->motor.get();
        mapping = gun->getComponent<FPSInputController>();
        return motor && mapping;
    }
    // One frame's worth of the rig's own hooks at 60 fps with 0.02 s physics steps.
    void rigFrame(int i) {
        mapping->update();
        look->update();
        gun->update();
        if (i % 6 != 5) {  // five physics steps in six frames
            look->fixedUpdate();
            gun->fixedUpdate();
            motor->fixedUpdate();
        }
    }
};

void BM_RigHooksPerFrame(benchmark::State& state) {
    Hunt h;
    if (!h.open()) {
        state.SkipWithError("cannot open the hunting scene with its rig");
        return;
    }
    int i = 0;
    for (int w = 0; w < 600; ++w) h.rigFrame(i++);
    const long before = test::allocationCount();
    for (auto _ : state) h.rigFrame(i++);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(test::allocationCount() - before) / double(state.iterations()));
}

// Whole headless frames, rig active (0) or put away (1).
void BM_HuntFrameHeadless(benchmark::State& state) {
    Hunt h;
    if (!h.open()) {
        state.SkipWithError("cannot open the hunting scene with its rig");
        return;
    }
    if (state.range(0) == 1) h.rig->setActive(false);
    for (int w = 0; w < 300; ++w) h.engine.frame(kFrame);
    const long before = test::allocationCount();
    for (auto _ : state) h.engine.frame(kFrame);
    state.counters["allocs/frame"] =
        benchmark::Counter(double(test::allocationCount() - before) / double(state.iterations()));
}

BENCHMARK(BM_RigHooksPerFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_HuntFrameHeadless)->ArgName("rigAway")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0)
    ->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace hunt

BENCHMARK_MAIN();
