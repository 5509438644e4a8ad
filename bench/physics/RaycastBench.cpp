// Ray queries against a hunting-sized world: a 257 x 257 heightfield (1 m cells) and 200 boxes
// standing on it. The same rays go through our query layer and through raw Bullet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/physics/BenchGround.h"
#include "engine/physics/world/PhysicsWorld.h"
#include "engine/physics/world/PhysicsWorldImpl.h"

using namespace hunt;

namespace {

using bench::kGrid;
using bench::kRays;
using bench::terrainHeight;

struct Ray {
    Vector3 origin, dir;
    float length;
};

struct Scene {
    PhysicsWorld world;
    std::vector<Ray> rays;      // eye-level shots
    std::vector<Ray> downward;  // straight down from above, as a placement probe casts

    Scene() {
        BodyDesc t;
        t.shape = ShapeDesc::heightfield(kGrid, kGrid, 1.0f, 1.0f, bench::groundHeights());
        world.addBody(std::move(t));

        std::mt19937 rng(1234);
        std::uniform_real_distribution<float> pos(5, kGrid - 6), size(0.3f, 2.0f), turn(0, 360);
        for (int i = 0; i < 200; ++i) {
            BodyDesc b;
            Vector3 half{size(rng), size(rng) * 1.5f, size(rng)};
            float x = pos(rng), z = pos(rng);
            b.shape = ShapeDesc::box(half);
            b.position = {x, terrainHeight(x, z) + half.y, z};
            b.rotation = Quaternion::angleAxis(turn(rng), Vector3::up());
            b.layer = i % 8;
            world.addBody(std::move(b));
        }

        // Shots and look-ahead rays: from eye height, looking slightly down, as far as the scope.
        std::uniform_real_distribution<float> pitch(-40, -4);
        for (int i = 0; i < kRays; ++i) {
            float x = pos(rng), z = pos(rng);
            float yaw = turn(rng), p = pitch(rng);
            Ray ray;
            bench::eyeShot(x, z, yaw, p, ray.origin, ray.dir);
            ray.length = 2000;
            rays.push_back(ray);
            downward.push_back({{x, 40, z}, {0, -1, 0}, 100});
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_FirstHit_Ours(benchmark::State& state) {
    Scene& s = scene();
    const std::vector<Ray>& rays = state.range(0) ? s.downward : s.rays;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & (kRays - 1)];
        auto hit = s.world.raycast(r.origin, r.dir, r.length);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["rays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit%"] = 100.0 * double(hits) / double(std::max<size_t>(1, i));
}

void BM_FirstHit_RawBullet(benchmark::State& state) {
    Scene& s = scene();
    const std::vector<Ray>& rays = state.range(0) ? s.downward : s.rays;
    btDiscreteDynamicsWorld& w = *s.world.impl().world;
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & (kRays - 1)];
        btVector3 from = toBt(r.origin), to = from + toBt(r.dir) * r.length;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
        benchmark::DoNotOptimize(cb.m_collisionObject);
    }
    state.counters["rays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AllHits_Ours(benchmark::State& state) {
    Scene& s = scene();
    const std::vector<Ray>& rays = state.range(0) ? s.downward : s.rays;
    std::vector<BodyHit> hits;
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & (kRays - 1)];
        s.world.raycastAll(r.origin, r.dir, r.length, kDefaultRaycastMask, TriggerQuery::Hit, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["rays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AllHits_RawBullet(benchmark::State& state) {
    Scene& s = scene();
    const std::vector<Ray>& rays = state.range(0) ? s.downward : s.rays;
    btDiscreteDynamicsWorld& w = *s.world.impl().world;
    std::vector<std::pair<float, const btCollisionObject*>> order;
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & (kRays - 1)];
        btVector3 from = toBt(r.origin), to = from + toBt(r.dir) * r.length;
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        w.rayTest(from, to, cb);
        order.clear();
        for (int k = 0; k < cb.m_collisionObjects.size(); ++k)
            order.emplace_back(cb.m_hitFractions[k], cb.m_collisionObjects[k]);
        std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["rays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The world of the side-by-side measurement in issue 13 (a 257 x 257 heightfield and 200 boxes),
// cast 500 first-hit rays a step, here the eye-level shots. Reported in nanoseconds a ray, and
// printed at the end beside the figures measured there for the other engine and for ours before
// the terrain got its own ray walker.
double g_peerNsPerRay = 0;

void BM_PeerRaySet(benchmark::State& state) {
    Scene& s = scene();
    constexpr int kPerStep = 500;
    size_t next = 0, hits = 0;
    for (auto _ : state) {
        for (int k = 0; k < kPerStep; ++k) {
            const Ray& r = s.rays[next++ & (kRays - 1)];
            auto hit = s.world.raycast(r.origin, r.dir, r.length);
            hits += hit.has_value();
            benchmark::DoNotOptimize(hit);
        }
    }
    const double rays = double(state.iterations()) * kPerStep;
    state.counters["ns_per_ray"] = benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit%"] = 100.0 * double(hits) / std::max(rays, 1.0);
    state.SetItemsProcessed(int64_t(rays));
}
BENCHMARK(BM_PeerRaySet)->Unit(benchmark::kMicrosecond);

// Keeps the last run's figure for the summary line.
class PeerReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.benchmark_name().rfind("BM_PeerRaySet", 0) == 0 && r.iterations > 0)
                g_peerNsPerRay = r.GetAdjustedRealTime() * 1e3 / 500.0;  // microseconds a step
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

// Argument 0: eye-level shots, 1: straight down.
BENCHMARK(BM_FirstHit_Ours)->Arg(0)->Arg(1);
BENCHMARK(BM_FirstHit_RawBullet)->Arg(0)->Arg(1);
BENCHMARK(BM_AllHits_Ours)->Arg(0)->Arg(1);
BENCHMARK(BM_AllHits_RawBullet)->Arg(0)->Arg(1);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    PeerReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_peerNsPerRay > 0) {
        // Figures of issue 13 (min-max of its runs on this machine).
        constexpr double kPeerLow = 3310, kPeerHigh = 3700, kBeforeLow = 2320, kBeforeHigh = 2370;
        std::printf("peer ray set, 500 first-hit rays a step: %.0f ns a ray; the other engine %.0f-%.0f ns "
                    "(%.1f-%.1fx ours), ours before %.0f-%.0f ns (goal: 7x cheaper than the other engine, "
                    "<= 500 ns)\n",
                    g_peerNsPerRay, kPeerLow, kPeerHigh, kPeerLow / g_peerNsPerRay, kPeerHigh / g_peerNsPerRay,
                    kBeforeLow, kBeforeHigh);
    }
    return 0;
}
