// Models: a headless frame of skinned animals (clips sampled into the bone transforms, skin
// matrices worked out from them), with the heap allocations of a steady frame; and reading every
// species' glTF file. Instructions a frame, steadier than wall time on a shared machine: run
//   valgrind --tool=callgrind --toggle-collect='hunt::Engine::frame(float)' bench_model
//            --benchmark_filter=skin:0
// and divide the count by the calls of Engine::frame (callgrind_annotate --tree=caller), which
// include the benchmark's own trial runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"
#include "engine/model/GltfFile.h"
#include "engine/model/ModelAssetLoaders.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/CountingAllocator.h"

namespace hunt {
namespace {

const char* const kSpecies[] = {"Stag", "Deer", "Bear", "Lion", "Wolf", "Hippo", "Rhinoceros", "Zebra"};

// 16 animals walking: eight bears (44 bones) and eight zebras (43 bones), about 40 bones each.
// skin:0 is the headless frame as it runs (clips sampled into the bone transforms); skin:1 also
// works out every skin matrix, as a drawn frame does.
void BM_SkinnedAnimalsFrame(benchmark::State& state) {
    const bool withSkin = state.range(0) == 1;
    Log::setQuiet(true);
    registerAnimTypes();
    registerRenderTypes();
    Engine engine;
    engine.assets().setDataFolder(HUNT_SOURCE_DIR "/assets");
    installFileLoaders(engine);
    RenderSystem::install(engine);
    AnimationSystem::install(engine);
    installModelAssetLoaders(engine.assets());
    const auto file = std::filesystem::temp_directory_path() / "hunt_bench_empty.json";
    std::ofstream(file) << R"({"objects": []})";
    if (!engine.scenes().loadNow(file.string())) {
        state.SkipWithError("no scene");
        return;
    }
    std::filesystem::remove(file);
    std::vector<SkinnedMeshRenderer*> skins;
    size_t bones = 0;
    for (int i = 0; i < 16; ++i) {
        auto* model = engine.assets().get<ModelAsset>(i % 2 ? "Zebra" : "Bear");
        if (!model) {
            state.SkipWithError("no model");
            return;
        }
        GameObject* go = ModelInstance::create(engine, *model, nullptr, "Walk");
        go->transform()->setPosition({float(i % 4) * 4, 0, float(i / 4) * 4});
        // Each starts at its own point of the stride.
        go->getComponent<Animation>()->state("Walk")->setTime(0.07f * float(i));
        auto* skin = go->getComponentInChildren<SkinnedMeshRenderer>();
        skins.push_back(skin);
        bones += skin->bones().size();
    }
    auto frame = [&] {
        engine.frame(1.f / 60);
        if (withSkin)
            for (SkinnedMeshRenderer* s : skins) benchmark::DoNotOptimize(s->skinPalette());
    };
    for (int i = 0; i < 30; ++i) frame();  // first-frame work, bindings, buffers at full size
    const long before = test::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(test::allocationCount() - before) / double(std::max(frames, 1L));
    state.counters["bones"] = double(bones);
    state.counters["us_per_40_bones"] =
        benchmark::Counter(double(frames) * double(bones) / 40.0, benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
    Log::setQuiet(false);
}

// Reading the eight species from their files: container, JSON, buffers, clips, the textures'
// headers (pixels:0, goal 50 ms); and with every texture's pixels decoded as well, as the first
// drawn frame of all eight then asks for them (pixels:1).
void BM_LoadAllSpecies(benchmark::State& state) {
    const bool pixels = state.range(0) == 1;
    size_t triangles = 0;
    for (auto _ : state) {
        triangles = 0;
        for (const char* name : kSpecies) {
            std::string error;
            auto m = GltfFile::load(std::string(HUNT_SOURCE_DIR "/assets/models/") + name + ".glb", error);
            if (!m) {
                state.SkipWithError(error.c_str());
                return;
            }
            triangles += m->triangleCount();
            if (pixels)
                for (const auto& t : m->textures) benchmark::DoNotOptimize(t->texture());
        }
    }
    state.counters["triangles"] = double(triangles);
}

BENCHMARK(BM_SkinnedAnimalsFrame)->ArgName("skin")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_LoadAllSpecies)->ArgName("pixels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)->Repetitions(3);

}  // namespace
}  // namespace hunt

BENCHMARK_MAIN();
