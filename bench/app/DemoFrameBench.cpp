// The demo scene as the program draws it (engine frame, frame drawer, interface) offscreen at
// 1280x720, against a frame of the same program that only clears. A frame counts once the GL has
// finished it, so the figure is the whole frame and not just command submission. The *GameLoop
// cases run frames as the window loop does, up to two in flight, which is what a player sees.
// Beside them, resident memory over 10,000 offscreen frames of the hunting scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Console.h"
#include "app/EngineSetup.h"
#include "app/FrameDrawer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/hunt/KQ_Game_Handle.h"

#include "tests/support/CountingAllocator.h"

namespace hunt {
namespace {

// Seconds a frame took in each repetition; the ratio printed at the end is of the medians.
std::vector<double> clearSeconds, demoSeconds;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU seconds of every thread of the process (the application thread and llvmpipe's rasteriser
// threads): the work a frame costs, less swayed than wall time by other load on the machine.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// CPU seconds so far of the busiest of llvmpipe's rasteriser threads, from /proc.
double rasterThreadSeconds() {
    double busiest = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name.rfind("llvmpipe", 0) != 0) continue;
        double ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        busiest = std::max(busiest, ns * 1e-9);
    }
    return busiest;
}

// Where a frame's CPU time goes: all threads together, the application thread alone, and the
// busiest rasteriser thread (a frame cannot be quicker than the larger of the last two).
struct CpuMeter {
    double all = processCpuSeconds(), app = threadCpuSeconds(), raster = rasterThreadSeconds();

    void report(benchmark::State& state) const {
        const double frames = double(std::max<int64_t>(state.iterations(), 1));
        state.counters["cpu_ms_all_threads"] = (processCpuSeconds() - all) * 1e3 / frames;
        state.counters["cpu_ms_app_thread"] = (threadCpuSeconds() - app) * 1e3 / frames;
        state.counters["cpu_ms_raster_thread"] = (rasterThreadSeconds() - raster) * 1e3 / frames;
    }
};

// The program's engine on a scene, with the program's frame drawer.
struct Program {
    Engine engine;
    FrameDrawer* drawer = nullptr;

    bool open(const std::string& scene) {
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", EngineServices{});
        if (!engine.scenes().loadNow(scene)) return false;
        std::string error;
        std::unique_ptr<FrameDrawer> d = FrameDrawer::open(true, error);
        if (!d) {
            Log::error("bench: no frame drawer: " + error);
            return false;
        }
        drawer = d.get();
        engine.addSystem(std::move(d));
        for (int i = 0; i < 10; ++i) frame();  // first-frame work, GPU uploads
        return true;
    }
    void frame() {
        engine.frame(1.f / 60);
        drawer->present();
        drawer->finish();
    }
};

void count(Program& p, benchmark::State& state) {
    RenderFrame list;
    SceneFrameBuilder().build(p.engine, list);
    size_t triangles = 0;
    for (const DrawItem& i : list.items) triangles += i.mesh->triangleCount();
    size_t objects = 0;
    for (Transform* t : p.engine.findObjectsOfType<Transform>()) objects += t != nullptr;
    const RenderStats& drawn = p.drawer->stats();
    state.counters["draw_calls"] = drawn.drawCalls;
    state.counters["triangles_drawn"] = double(drawn.triangles);
    state.counters["uploads"] = drawn.meshUploads + drawn.textureUploads;
    state.counters["flushes"] = drawn.flushes;
    state.counters["items"] = double(list.items.size());
    state.counters["list_triangles"] = double(triangles);
    state.counters["objects"] = double(objects);
}

void run(benchmark::State& state, const std::string& scene, std::vector<double>& seconds) {
    Program p;
    if (!p.open(scene)) {
        state.SkipWithError(("cannot draw " + scene).c_str());
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const CpuMeter cpu;
    for (auto _ : state) p.frame();
    cpu.report(state);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      double(state.iterations()));
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    count(p, state);
}

void BM_ClearOnlyFrame(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "hunt_bench_clear_only.json";
    std::ofstream(file) << R"({"objects": [{"name": "Camera", "components": [)"
                           R"({"type": "Camera", "clearFlags": "SolidColor"}]}]})";
    run(state, file.string(), clearSeconds);
    std::filesystem::remove(file);
}

void BM_DemoSceneFrame(benchmark::State& state) { run(state, "Demo", demoSeconds); }

// The imported models side by side: eight skinned animals walking, foliage, a cube-map sky.
void BM_GallerySceneFrame(benchmark::State& state) {
    std::vector<double> seconds;
    run(state, "Gallery", seconds);
}

// The hunting scene, with the level's briefing up (0), with the hunt under way and the rifle in
// view (1: the player pressed OK), and looking through the raised scope (2), for comparison with
// the demo.
void BM_HuntSceneFrame(benchmark::State& state) {
    Program p;
    if (!p.open("KQ_MYGame_Play")) {
        state.SkipWithError("cannot draw the hunting scene");
        return;
    }
    if (state.range(0) >= 1) {
        Console console(p.engine);
        console.run("call GameController#KQ_GamePlay_Handler.OnObjectiveOk");
        console.run("set Clock#Timer.time 100000");  // the level does not run out meanwhile
        if (state.range(0) == 2) console.run("set players/FPSCamera/Guns/Gun0#Gun.Zooming true");
        for (int i = 0; i < 40; ++i) p.frame();
    }
    const CpuMeter cpu;
    for (auto _ : state) p.frame();
    cpu.report(state);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    count(p, state);
}

// The hunting scene with the hunt under way, dressed as an environment: 0 Forest, 1 Desert,
// 2 Mountain, 3 Snow. False (the case skipped) when it cannot be drawn.
bool openEnvironment(Program& p, benchmark::State& state) {
    Statics::global().reset();
    // Each flag set here: a reset puts the statics back to their values when first registered,
    // which is after the first case set its own flag.
    bool* flags[] = {&KQ_Game_Handle::Forest, &KQ_Game_Handle::Desert, &KQ_Game_Handle::Mountain,
                     &KQ_Game_Handle::Snow};
    for (int i = 0; i < 4; ++i) *flags[i] = i == state.range(0);
    if (!p.open("KQ_MYGame_Play")) {
        state.SkipWithError("cannot draw the hunting scene");
        return false;
    }
    Console console(p.engine);
    console.run("call GameController#KQ_GamePlay_Handler.OnObjectiveOk");
    console.run("set Clock#Timer.time 100000");
    for (int i = 0; i < 40; ++i) p.frame();
    return true;
}

// Each environment's frames finished one at a time (goal: 60 frames a second with
// LP_NUM_THREADS=2).
void BM_HuntEnvironmentFrame(benchmark::State& state) {
    Program p;
    if (!openEnvironment(p, state)) return;
    const CpuMeter cpu;
    for (auto _ : state) p.frame();
    cpu.report(state);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    count(p, state);
    Statics::global().reset();
}

// Frames as the window loop runs them: a frame and a buffer swap, no finish, so the application
// thread prepares the next frame while the rasteriser threads finish the last one. A finish every
// eighth frame keeps the queued work inside the measured time.
void runGameLoop(Program& p, benchmark::State& state) {
    int64_t n = 0;
    const CpuMeter cpu;
    for (auto _ : state) {
        p.engine.frame(1.f / 60);
        p.drawer->present();
        if (++n % 8 == 0) p.drawer->finish();
    }
    p.drawer->finish();
    cpu.report(state);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    count(p, state);
}

// Each environment as the window loop runs it.
void BM_HuntEnvironmentGameLoop(benchmark::State& state) {
    Program p;
    if (!openEnvironment(p, state)) return;
    runGameLoop(p, state);
    Statics::global().reset();
}

void BM_DemoSceneGameLoop(benchmark::State& state) {
    Program p;
    if (!p.open("Demo")) {
        state.SkipWithError("cannot draw Demo");
        return;
    }
    runGameLoop(p, state);
}

// Resident memory of the process in megabytes, from /proc; with `fileBacked`, only the part
// that is pages of mapped files (the libraries' code, software GL's compiler most of all).
double residentMegabytes(bool fileBacked = false) {
    long pages = 0, resident = 0, shared = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident >> shared;
    return double(fileBacked ? shared : resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The offscreen loop of `--screenshot --frames` on the hunting scene: frames and swaps with no
// finish, for 10,000 frames. Nothing but the renderer's frame pacing keeps software GL from
// queueing frames, so resident memory stays flat only if that works. Reported: resident memory
// after the first 100 frames, at the end, the peak, and the growth from the first to the peak.
void BM_OffscreenResidentMemory(benchmark::State& state) {
    Program p;
    if (!p.open("KQ_MYGame_Play")) {
        state.SkipWithError("cannot draw the hunting scene");
        return;
    }
    const int frames = 10000;
    double start = 0, peak = 0;
    for (auto _ : state) {
        for (int i = 0; i < frames; ++i) {
            p.engine.frame(1.f / 60);
            p.drawer->present();
            if (i == 99) start = residentMegabytes();
            if (i >= 99 && i % 50 == 0) peak = std::max(peak, residentMegabytes());
        }
    }
    const double end = residentMegabytes();
    peak = std::max(peak, end);
    state.counters["frames"] = frames;
    state.counters["rss_mb_after_100"] = start;
    state.counters["rss_mb_end"] = end;
    state.counters["rss_mb_peak"] = peak;
    state.counters["rss_mb_end_file_backed"] = residentMegabytes(true);
    state.counters["growth_percent"] = start > 0 ? 100.0 * (peak - start) / start : 0;
}

// Heap allocations (operator new: ours and the standard library's on our behalf; the GL driver
// and the C libraries allocate through malloc and are not counted) of a steady drawn frame, with
// what the frame asked of the GL: draw calls and uniform values set. Scenes: 0 the demo, 1 the
// hunting scene with its briefing up, 2 the hunt under way.
void BM_DrawnFrameAllocations(benchmark::State& state) {
    Program p;
    const bool hunting = state.range(0) > 0;
    if (!p.open(hunting ? "KQ_MYGame_Play" : "Demo")) {
        state.SkipWithError("cannot draw the scene");
        return;
    }
    if (state.range(0) == 2) {
        Console console(p.engine);
        console.run("call GameController#KQ_GamePlay_Handler.OnObjectiveOk");
        for (int i = 0; i < 30; ++i) p.frame();
    }
    for (int i = 0; i < 30; ++i) p.frame();
    const long before = test::allocationCount();
    const long long bytesBefore = test::allocatedBytes();
    test::startStackRecording();
    for (auto _ : state) p.frame();
    // Both read before the counters are written: a counter's first write allocates its entry.
    const long allocations = test::allocationCount() - before;
    const long long bytes = test::allocatedBytes() - bytesBefore;
    test::printRecordedStacks();
    const double frames = double(std::max<int64_t>(state.iterations(), 1));
    state.counters["allocations_per_frame"] = double(allocations) / frames;
    state.counters["bytes_per_frame"] = double(bytes) / frames;
    const RenderStats& drawn = p.drawer->stats();
    state.counters["draw_calls"] = drawn.drawCalls;
    state.counters["uniform_sets"] = drawn.uniformSets;
}

// Three repetitions each, reported with their median: the machine is shared, and a single pass
// can land in a moment of load from elsewhere.
BENCHMARK(BM_ClearOnlyFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_DemoSceneFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_GallerySceneFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_HuntSceneFrame)->ArgName("hunting")->Arg(0)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_HuntEnvironmentFrame)->ArgName("environment")->DenseRange(0, 3)->UseRealTime()
    ->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_HuntEnvironmentGameLoop)->ArgName("environment")->DenseRange(0, 3)->UseRealTime()
    ->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_DemoSceneGameLoop)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0)->Repetitions(3);
BENCHMARK(BM_DrawnFrameAllocations)->ArgName("scene")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_OffscreenResidentMemory)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hunt

int main(int argc, char** argv) {
    // llvmpipe reads this when the context is made: two raster threads, as on the target machine.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double clear = hunt::median(hunt::clearSeconds), demo = hunt::median(hunt::demoSeconds);
    if (clear > 0 && demo > 0)
        std::cout << "demo frame / clear-only frame (medians): " << demo / clear
                  << "\n";
    return 0;
}
