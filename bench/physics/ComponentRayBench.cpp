// Game-code ray queries (Physics::raycast / raycastAll over colliders in a scene) against the
// same rays cast straight at the world: the cost of the component layer on top of the world's.
// The scene: a 257 x 257 TerrainCollider (1 m cells) and 200 BoxColliders standing on it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/physics/BenchGround.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/world/PhysicsWorld.h"

using namespace hunt;

namespace {

using bench::kGrid;
using bench::kRays;
using bench::terrainHeight;

// Casts one fixed set of rays in pairs of benchmarks, once through Physics and once at the
// PhysicsWorld underneath, so the gap within a pair is what the component layer costs. Level
// builds the scene and the rays a single time, and all the benchmarks work on that one instance.
// None of them may move or add anything, or the ones that run later would measure a different
// scene.
struct Ray {
    Vector3 origin, dir;
};

struct Level {
    Engine engine;
    std::vector<Ray> rays;

    // The order matters: the physics system is installed before any collider is added, and
    // transforms are synced once the boxes are placed. All random values come from one seeded
    // generator, so adding, removing or reordering a draw changes every box and ray after it.
    Level() {
        PhysicsSystem::install(engine);
        engine.createObject("Ground")->addComponent<TerrainCollider>()->setHeights(kGrid, kGrid, 1,
                                                                                  bench::groundHeights());

        std::mt19937 rng(1234);
        // Positions run from 5 to 251 on ground that spans 0 to 256, which keeps boxes and ray
        // origins off the edge. Pitch is always negative, so the shots look down.
        std::uniform_real_distribution<float> pos(5, kGrid - 6), size(0.6f, 4.0f), turn(0, 360), pitch(-40, -4);
        for (int i = 0; i < 200; ++i) {
            GameObject* o = engine.createObject("Box");
            // Spreads the boxes evenly over layers 0 to 7, 25 on each.
            o->setLayer(i % 8);
            auto* box = o->addComponent<BoxCollider>();
            box->size = {size(rng), size(rng) * 1.5f, size(rng)};
            const float x = pos(rng), z = pos(rng);
            // Lifts the centre by half the height: a box 3 m tall sits 1.5 m above the ground
            // height at its middle.
            o->transform()->setPosition({x, terrainHeight(x, z) + box->size.y * 0.5f, z});
            o->transform()->setRotation(Quaternion::angleAxis(turn(rng), Vector3::up()));
        }
        // The boxes were moved after their colliders were added and no step has run yet, so the
        // world has to be given the new positions before rays are cast.
        PhysicsSystem::of(engine).syncTransforms();
        for (int i = 0; i < kRays; ++i) {
            const float x = pos(rng), z = pos(rng);
            const float yaw = turn(rng), p = pitch(rng);
            Ray ray;
            bench::eyeShot(x, z, yaw, p, ray.origin, ray.dir);
            rays.push_back(ray);
        }
    }
};

// Built on the first call. The benchmarks call this ahead of their timed loops, so the building
// isn't measured.
Level& level() {
    static Level l;
    return l;
}

void BM_GameFirstHit(benchmark::State& state) {
    Level& l = level();
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // Wraps round after 4,096 rays, so longer runs replay the set in the same order.
        const Ray& r = l.rays[i++ % kRays];
        hits += Physics::raycast(r.origin, r.dir, hit, 2000);
        benchmark::DoNotOptimize(hit);
    }
    // The share of rays that hit, from 0 to 1. Compare it with the figure of BM_WorldFirstHit: the
    // two times only compare well if the rays find the same things.
    state.counters["hitRate"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameFirstHit);

void BM_WorldFirstHit(benchmark::State& state) {
    Level& l = level();
    const PhysicsWorld& world = PhysicsSystem::of(l.engine).world();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = l.rays[i++ % kRays];
        auto h = world.raycast(r.origin, r.dir, 2000);
        hits += h.has_value();
        benchmark::DoNotOptimize(h);
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldFirstHit);

void BM_GameAllHits(benchmark::State& state) {
    Level& l = level();
    // Kept outside the loop so that one vector serves all the rays instead of a new one being made
    // for each.
    std::vector<RaycastHit> hits;
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = l.rays[i++ % kRays];
        Physics::raycastAll(r.origin, r.dir, hits, 2000);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameAllHits);

void BM_WorldAllHits(benchmark::State& state) {
    Level& l = level();
    const PhysicsWorld& world = PhysicsSystem::of(l.engine).world();
    std::vector<BodyHit> hits;
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = l.rays[i++ % kRays];
        // The mask and the trigger rule are spelled out here, while the Physics call above leaves
        // them to its defaults.
        world.raycastAll(r.origin, r.dir, 2000, kDefaultRaycastMask, TriggerQuery::Hit, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldAllHits);

// One physics step of the scene with nothing moving: the per-step cost of watching 201 colliders.
void BM_IdleStep(benchmark::State& state) {
    Level& l = level();
    PhysicsSystem& physics = PhysicsSystem::of(l.engine);
    // Steps the physics directly instead of running engine.frame, so the rest of a frame stays out
    // of the time.
    for (auto _ : state) physics.physicsStep(l.engine, 0.02f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdleStep);

}  // namespace
