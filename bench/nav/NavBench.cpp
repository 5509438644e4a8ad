// Navigation costs of a hunting level: baking the navmesh of a 256 x 256 m terrain, loading it
// again from the bake cache, and one crowd update of a pack of 32 agents.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/core/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

using namespace hunt;

namespace {

// Builds one rolling terrain and uses it for all three measurements, with the same bake settings.
// The terrain is made once, on first use, and the cached-load and crowd benchmarks share one cache
// folder. The cached-load benchmark empties that folder and fills it again before timing; the
// crowd benchmark takes the mesh from there or bakes it.
constexpr int kSize = 256;  // metres, 1 m squares: a 257 x 257 height grid

// Depends on x and z alone and stays within 6.8 m of zero, so the ground is the same in each run.
float height(float x, float z) {
    return 6.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f) + 0.8f * std::sin(x * 0.3f + z * 0.2f);
}

const NavGeometry& terrain() {
    static NavGeometry g = [] {
        NavGeometry geo;
        const int n = kSize + 1;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) geo.vertices.push_back({float(x), height(float(x), float(z)), float(z)});
        for (int z = 0; z < kSize; ++z)
            for (int x = 0; x < kSize; ++x) {
                // Vertices lie row by row, 257 to a row. For x = 2, z = 1 the corners are 259,
                // 260, 516 and 517, giving triangles 259, 516, 260 and 260, 516, 517. Both wind so
                // that their right-hand normal points up.
                const uint32_t v00 = z * n + x, v10 = v00 + 1, v01 = v00 + n, v11 = v01 + 1;
                geo.indices.insert(geo.indices.end(), {v00, v01, v10, v10, v01, v11});
            }
        return geo;
    }();
    return g;
}

NavBakeSettings settings() {
    NavBakeSettings s;
    s.cellSize = 0.5f;
    return s;
}

std::filesystem::path cacheFolder() { return std::filesystem::path(HUNT_BENCH_SCRATCH) / "navcache"; }

void BM_NavBake(benchmark::State& state) {
    for (auto _ : state) {
        auto nav = NavMesh::bake(terrain(), settings());
        if (!nav) state.SkipWithError("bake failed");
        benchmark::DoNotOptimize(nav.get());
    }
}

void BM_NavLoadCached(benchmark::State& state) {
    // An empty folder makes the next call bake afresh and leave the file that the timed loop
    // reads.
    std::filesystem::remove_all(cacheFolder());
    if (!NavMesh::loadOrBake(terrain(), settings(), cacheFolder())) state.SkipWithError("bake failed");
    for (auto _ : state) {
        auto nav = NavMesh::loadOrBake(terrain(), settings(), cacheFolder());
        // A mesh that was baked again would also be valid, but its time would not be a loading
        // time, so it counts as an error.
        if (!nav || !nav->loadedFromCache()) state.SkipWithError("not from the cache");
        benchmark::DoNotOptimize(nav.get());
    }
}

void BM_CrowdUpdate32(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count; a
    // static mesh is made only once.
    static auto nav = NavMesh::loadOrBake(terrain(), settings(), cacheFolder());
    NavCrowd crowd(*nav, 32);
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> near(-15, 15);
    int ids[32];
    // A pack around a player at the middle of the map, chasing it as it walks.
    for (int i = 0; i < 32; ++i) ids[i] = crowd.addAgent({128 + near(rng), 0, 128 + near(rng)});
    Vector3 player{128, 0, 140};
    int frame = 0;
    for (auto _ : state) {
        // The player moves and all 32 agents get a new goal on every tenth update, 0.2 s of crowd
        // time. The figure is therefore an average over nine plain updates and one with new
        // destinations.
        if (frame % 10 == 0) {
            player.x = 128 + 20 * std::sin(frame * 0.002f);
            for (int id : ids) crowd.setDestination(id, player);
        }
        crowd.update(0.02f);
        ++frame;
    }
    state.counters["agents"] = crowd.agentCount();
}

}  // namespace

// A fixed count of three keeps the library from choosing the number of bakes itself.
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NavLoadCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdUpdate32)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
