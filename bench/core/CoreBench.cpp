// Engine core costs: every-frame dispatch against a plain virtual loop, heap allocations of a
// steady-state frame, and loading a 2,000-object scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FileLoaders.h"
#include "engine/data/SceneFile.h"

#include "tests/support/CountingAllocator.h"

using namespace hunt;

namespace {

// Sets the price of the engine's frame against the least work a component can do, which is adding
// one to a counter. Each benchmark owns its Engine, installs the file loaders and only then loads
// a scene, and creates its objects before the timed loop starts. The plain loop and the full frame
// both handle 10,000 Spinners, so their items-per-second figures can be compared directly. The
// last benchmark writes its own scene file and times nothing but the loading of it.
class Spinner : public Component {
    HUNT_COMPONENT(Spinner)
public:
    int ticks = 0;
    void update() override { ++ticks; }
    void Ping() { ++ticks; }
    // Never finishes: after each wait it starts another. At 1/60 s a frame, one wait lasts about
    // 60,000 frames.
    Routine waitLong() {
        for (;;) co_await seconds(1000.f);
    }
    // These names must match the strings used below: the delayed calls ask for "Ping", and the
    // generated scene file sets "ticks".
    static void describe(TypeBuilder<Spinner>& t) { t.field("ticks", &Spinner::ticks).op("Ping", &Spinner::Ping); }
};

// The same work through a plain loop of virtual calls over the same objects.
void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine;
    installFileLoaders(engine);
    engine.scenes().loadNow(HUNT_SOURCE_DIR "/assets/scenes/Demo.json");
    std::vector<Component*> comps;
    for (int i = 0; i < 10000; ++i) comps.push_back(engine.createObject("s")->addComponent<Spinner>());
    for (auto _ : state) {
        for (Component* c : comps) c->update();
        // Makes the compiler treat the tick counts as observed, so it can't drop or merge the
        // increments.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * comps.size());
}
BENCHMARK(BM_PlainVirtualLoop);

// A whole engine frame with 10,000 running components (update is the only work they do).
void BM_EngineFrameDispatch(benchmark::State& state) {
    Engine engine;
    installFileLoaders(engine);
    engine.scenes().loadNow(HUNT_SOURCE_DIR "/assets/scenes/Demo.json");
    engine.time().fixedDeltaTime = 1000.f;  // no physics steps: measure the update dispatch
    for (int i = 0; i < 10000; ++i) engine.createObject("s")->addComponent<Spinner>();
    // One frame runs untimed, so that first-frame work for the new components stays out of the
    // figure.
    engine.frame(1.f / 60);
    for (auto _ : state) {
        engine.frame(1.f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_EngineFrameDispatch);

// Heap allocations of steady-state frames with routines waiting and delayed calls pending.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Engine engine;
    installFileLoaders(engine);
    engine.scenes().loadNow(HUNT_SOURCE_DIR "/assets/scenes/Demo.json");
    for (int i = 0; i < 1000; ++i) {
        auto* s = engine.createObject("s")->addComponent<Spinner>();
        s->startRoutine(s->waitLong());
        s->invoke("Ping", 1000.f);
        // Unlike the two 1000 s waits above, this one comes due during the measurement, at 0.05 s
        // about every third frame.
        s->invokeRepeating("Ping", 0.f, 0.05f);
    }
    // The count is read only after these ten frames, which keeps allocations made by the set-up
    // and the first frames out of the result.
    for (int i = 0; i < 10; ++i) engine.frame(1.f / 60);
    long before = test::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        engine.frame(1.f / 60);
        ++frames;
    }
    long allocs = test::allocationCount() - before;
    state.counters["allocations_per_frame"] = frames ? double(allocs) / frames : 0;
}
BENCHMARK(BM_SteadyFrameAllocations);

// Writes 200 groups of nine children each, 200 * (1 + 9) = 2,000 objects, and returns the path.
// The file name is fixed, so a later run overwrites the file.
std::string bigSceneFile() {
    auto path = std::filesystem::temp_directory_path() / "hunt-bench-2000.json";
    std::ofstream out(path);
    out << "{\"objects\": [";
    for (int i = 0; i < 200; ++i) {
        out << (i ? "," : "") << "{\"name\": \"Group" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
        for (int j = 0; j < 9; ++j)
            out << (j ? "," : "") << "{\"name\": \"Item" << j << "\", \"tag\": \"Enemy\", \"rotation\": [0, " << j * 10
                << ", 0], \"components\": [{\"type\": \"Spinner\", \"ticks\": " << j << "}]}";
        out << "]}";
    }
    out << "]}";
    // The stream closes as the function returns, so the text is fully written before the caller
    // loads it.
    return path.string();
}

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    // The scene file names its components by type, so Spinner has to be registered before the
    // first load.
    TypeRegistry::global().add<Spinner>();
    std::string file = bigSceneFile();
    Engine engine;
    installFileLoaders(engine);
    for (auto _ : state) {
        bool ok = engine.scenes().loadNow(file);
        if (!ok) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["objects"] = double(engine.activeScene()->objectCount());
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
