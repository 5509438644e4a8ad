// The animals, headless: sixteen of them on the hunting landscape with their behaviour, agents
// and clips, the player walking a circle among them so that some graze, some wander and some run.
//   - BM_SixteenAnimalsFrame: whole frames with the sixteen (arg 0) and with them put away (arg 1);
//     the player is bitten but not killed (a death would freeze the hunt after some 775 frames);
//     the difference is what the animals cost a frame (goal: 0.1 ms on one core), and a steady
//     frame should allocate nothing (the counter allocs/frame).
//   - BM_SixteenAnimalsCounted: the same frames, 300 of them in one call, for instruction counts
//     (steadier than wall time on a shared machine):
//       valgrind --tool=callgrind --toggle-collect='*steadyFrames*' bench_animals --benchmark_filter=Counted
//   - BM_HuntSceneLoad: the hunting scene from load to its first frame, with the navmesh read from
//     the cache shipped in assets/navmesh, as at a player's first load (arg 0, goal: 100 ms), and
//     baked (arg 1: no shipped cache, the writable one emptied before each load).
//   - BM_HuntSceneLoadIn: the same load with an environment chosen (Forest, Desert, Mountain,
//     Snow), as a player has it: its first frame plays that environment's ambience (the forest's
//     long recording is streamed, so the play reads its first pieces; the snow's recipe is made
//     whole).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavSystem.h"
#include "game/animals/AnimalAI.h"
#include "game/animals/DamageCharacter.h"
#include "game/hunt/KQ_GamePlay_Handler.h"
#include "game/hunt/KQ_Game_Handle.h"
#include "game/hunt/Timer.h"
#include "tests/support/CountingAllocator.h"

namespace hunt {
namespace {

constexpr float kFrame = 1.f / 60;
const char* const kSpecies[] = {"Stag", "Deer", "Zebra", "Hippo", "Rhinoceros", "Bear", "Lion", "Wolf"};

std::filesystem::path cacheFolder() {
    return std::filesystem::temp_directory_path() / ("hunt_bench_navmesh_" + std::to_string(::getpid()));
}

struct Meadow {
    Engine engine;
    std::vector<GameObject*> animals;
    Transform* player = nullptr;
    float angle = 0;

    bool open() {
        Statics::global().reset();
        EngineServices services;
        services.navCacheFolder = cacheFolder().string();
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", std::move(services));
        if (!engine.scenes().loadNow("KQ_MYGame_Play")) return false;
        engine.frame(kFrame);
        KQ_GamePlay_Handler::instance->OnObjectiveOk();
        if (Timer::timemanager) Timer::timemanager->time = 1e9f;
        GameObject* holder = engine.activeScene()->findByPath("TargetsObject");
        GameObject* rig = engine.find("players");
        if (!holder || !rig) return false;
        player = rig->transform();
        // The bites go on (the hit sound, the health bar) but never kill: a death would end the
        // hunt with the failure panel and freeze the game, and the frames after it would show
        // neither the animals' cost nor a steady frame.
        if (auto* health = rig->getComponentInChildren<DamageCharacter>()) health->TotalHealth = health->currentHealth = 1e9f;
        // Two of each species in a ring about the valley's middle; the predators' swap is taken out
        // so that they stay animals with their own behaviour.
        for (int i = 0; i < 16; ++i) {
            GameObject* tmpl = nullptr;
            for (Transform* c : holder->transform()->children())
                if (c->gameObject()->name() == kSpecies[i % 8]) tmpl = c->gameObject();
            if (!tmpl) return false;
            const float a = i * 6.2831853f / 16;
            GameObject* copy = engine.instantiate(*tmpl, Vector3(std::cos(a) * 45, 2, std::sin(a) * 45), Quaternion());
            for (Component* c : copy->getComponentsInChildren<Component>(true))
                if (std::string(c->typeInfo()->name) == "ChangeAi") c->setEnabled(false);
            animals.push_back(copy);
        }
        for (int i = 0; i < 600; ++i) frame();  // settled, the first allocations done
        return true;
    }
    void frame() {
        // The player walks a circle of 30 m at 1.4 m/s.
        angle += 1.4f / 30 * kFrame;
        player->setPosition(Vector3(std::cos(angle) * 30, player->position().y, std::sin(angle) * 30));
        engine.frame(kFrame);
    }
};

// Opens the meadow, puts the animals away when the case's argument is 1, and lets it settle.
bool openSettled(Meadow& m, benchmark::State& state) {
    if (!m.open()) {
        state.SkipWithError("cannot open the hunting scene with sixteen animals");
        return false;
    }
    if (state.range(0) == 1)
        for (GameObject* a : m.animals) a->setActive(false);
    for (int i = 0; i < 120; ++i) m.frame();
    return true;
}

void BM_SixteenAnimalsFrame(benchmark::State& state) {
    Meadow m;
    if (!openSettled(m, state)) return;
    const long before = test::allocationCount();
    test::startStackRecording();
    int moving = 0, frames = 0;
    for (auto _ : state) {
        m.frame();
        ++frames;
        if (state.range(0) == 0 && frames % 60 == 0)
            for (GameObject* a : m.animals) moving += a->getComponent<AnimalAI>()->state != 0;
    }
    const long allocations = test::allocationCount() - before;
    test::printRecordedStacks();
    state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
    if (state.range(0) == 0)
        state.counters["not_grazing"] = double(moving) / std::max(1, frames / 60);
}

// Kept out of line so that a profiler can count just these frames.
[[gnu::noinline]] void steadyFrames(Meadow& m, int frames) {
    for (int i = 0; i < frames; ++i) m.frame();
}

void BM_SixteenAnimalsCounted(benchmark::State& state) {
    Meadow m;
    if (!openSettled(m, state)) return;
    constexpr int kFrames = 300;
    const long before = test::allocationCount();
    test::startStackRecording();
    for (auto _ : state) steadyFrames(m, kFrames);
    const long allocations = test::allocationCount() - before;
    test::printRecordedStacks();
    state.counters["allocs/frame"] = double(allocations) / double(kFrames * state.iterations());
    state.counters["frame"] = benchmark::Counter(double(kFrames * state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HuntSceneLoad(benchmark::State& state) {
    const bool bake = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (bake) std::filesystem::remove_all(cacheFolder());
        Statics::global().reset();
        auto engine = std::make_unique<Engine>();
        EngineServices services;
        services.navCacheFolder = cacheFolder().string();
        services.shippedNavmesh = !bake;
        setUpEngine(*engine, HUNT_SOURCE_DIR "/assets", std::move(services));
        state.ResumeTiming();
        if (!engine->scenes().loadNow("KQ_MYGame_Play")) {
            state.SkipWithError("cannot load the hunting scene");
            return;
        }
        engine->frame(kFrame);
        state.PauseTiming();
        state.counters["bakes"] = NavSystem::find(*engine)->bakeCount();
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_HuntSceneLoadIn(benchmark::State& state) {
    const int environment = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Statics::global().reset();
        auto engine = std::make_unique<Engine>();
        EngineServices services;
        services.navCacheFolder = cacheFolder().string();
        setUpEngine(*engine, HUNT_SOURCE_DIR "/assets", std::move(services));
        KQ_Game_Handle::Forest = environment == 0;
        KQ_Game_Handle::Desert = environment == 1;
        KQ_Game_Handle::Mountain = environment == 2;
        KQ_Game_Handle::Snow = environment == 3;
        state.ResumeTiming();
        if (!engine->scenes().loadNow("KQ_MYGame_Play")) {
            state.SkipWithError("cannot load the hunting scene");
            return;
        }
        engine->frame(kFrame);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    KQ_Game_Handle::Forest = KQ_Game_Handle::Desert = KQ_Game_Handle::Mountain = KQ_Game_Handle::Snow = false;
}

BENCHMARK(BM_SixteenAnimalsFrame)->ArgName("animalsAway")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SixteenAnimalsCounted)->ArgName("animalsAway")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(1);
BENCHMARK(BM_HuntSceneLoad)->ArgName("bake")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->Repetitions(1);
BENCHMARK(BM_HuntSceneLoadIn)->ArgName("environment")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)
    ->Iterations(3)->Repetitions(1);

}  // namespace
}  // namespace hunt

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(hunt::cacheFolder());
    return 0;
}
