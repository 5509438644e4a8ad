// Load-time cost of making the game's sounds from their recipes, and the cost of mixing on the
// loopback device (seconds of sound mixed per second of work is the items-per-second figure).
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Log.h"

using namespace hunt;

// Times the two audio costs apart from each other. The first case builds a fresh SoundLibrary in
// each iteration, so reading the recipe folder and rendering are paid again every time. The second
// sets up its looping voices once, before the timed loop, and then times only the pulling of fixed
// blocks from the device.
static void BM_MakeEveryShippedSound(benchmark::State& state) {
    Log::setQuiet(true);
    for (auto _ : state) {
        SoundLibrary library;
        library.loadFolder(std::string(HUNT_SOURCE_DIR) + "/assets/sounds");
        library.renderAll();
        benchmark::DoNotOptimize(library.size());
    }
}
BENCHMARK(BM_MakeEveryShippedSound)->Unit(benchmark::kMillisecond);

static void BM_LoopbackMix(benchmark::State& state) {
    const int voices = int(state.range(0));
    AudioDeviceOptions o;
    o.output = AudioOutput::Loopback;
    AudioDevice device(o);
    std::vector<float> s(48000 * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(2 * std::numbers::pi_v<float> * 220.0f * float(i) / 48000);
    // The 96,000 samples hold exactly 440 periods of the 220 Hz tone, so the loop joins without a
    // jump.
    auto clip = std::make_shared<const AudioClip>("tone", 48000, 1, s);
    for (int v = 0; v < voices; ++v) {
        auto id = device.createSource();
        device.setClip(id, clip);
        device.setLoop(id, true);
        device.setPitch(id, 0.5f + 0.03f * float(v));
        device.setSpatialBlend(id, 1);
        // The 7 by 5 pattern repeats only after 35 voices, so 32 voices all stand at different
        // spots.
        device.setPosition(id, {float(v % 7) - 3, 0, float(v % 5) + 1});
        device.play(id);
    }
    for (auto _ : state) benchmark::DoNotOptimize(device.render(4800));  // 0.1 s
    state.SetItemsProcessed(state.iterations());
    // Each iteration counts as 0.1 s of sound: 50 iterations in a second of measured time show as
    // 5.
    state.counters["realtime_x"] =
        benchmark::Counter(double(state.iterations()) * 0.1, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoopbackMix)->Arg(1)->Arg(32)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
