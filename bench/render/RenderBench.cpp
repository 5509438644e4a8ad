// Offscreen 1280x720 frames of a hunting-sized scene (terrain, ~300 objects, a HUD) against a
// frame that only clears. Each measured frame ends with a finish so the figure is the whole
// frame, not just command submission.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/math/HeightField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ValueNoise.h"
#include "engine/render/content/GroundHorizon.h"
#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/ModelBuilder.h"
#include "engine/render/content/StaticBatch.h"
#include "engine/render/content/Terrain.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"

namespace hunt {
namespace {

// The window is declared before the renderer, so it is destroyed after it and the renderer never
// outlives the window it was created on. A null renderer means that either step failed, so the
// benchmarks test that pointer alone.
struct Gl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// The setup runs once, on the first call, and every benchmark that draws shares its result. A
// failure is kept too: later calls get the same null renderer and do not try again. The first call
// comes from inside a benchmark, after main has set the environment.
Gl& gl() {
    static Gl g = [] {
        Gl out;
        WindowSettings s;
        s.headless = true;
        s.vsync = false;
        std::string error;
        out.window = Window::open(s, &error);
        if (out.window) out.renderer = GlRenderer::create(*out.window, &error);
        if (!out.renderer) Log::error("bench: no renderer: " + error);
        return out;
    }();
    return g;
}

struct Scene {
    RenderFrame frame;
    size_t objects = 0;
    size_t sourceTriangles = 0;
};

Model animal(Color coat) {
    return ModelBuilder("Animal")
        .part("Body", Primitive::Capsule, {0, 1.2f, 0}, Quaternion::euler(90, 0, 0), {0.7f, 0.8f, 0.7f}, coat)
        .part("Neck", Primitive::Cylinder, {0, 0.5f, 0.8f}, Quaternion::euler(-40, 0, 0), {0.25f, 0.4f, 0.25f}, coat, "Body")
        .part("Head", Primitive::Sphere, {0, 0.9f, 1.2f}, {}, {0.35f, 0.35f, 0.5f}, coat, "Body")
        .part("LegFL", Primitive::Cylinder, {0.25f, -0.7f, 0.6f}, {}, {0.15f, 0.5f, 0.15f}, coat, "Body")
        .part("LegFR", Primitive::Cylinder, {-0.25f, -0.7f, 0.6f}, {}, {0.15f, 0.5f, 0.15f}, coat, "Body")
        .part("LegBL", Primitive::Cylinder, {0.25f, -0.7f, -0.6f}, {}, {0.15f, 0.5f, 0.15f}, coat, "Body")
        .part("LegBR", Primitive::Cylinder, {-0.25f, -0.7f, -0.6f}, {}, {0.15f, 0.5f, 0.15f}, coat, "Body")
        .build();
}

// Builds the same scene on each call, since the seeds are fixed. The terrain comes first because
// everything placed by spot takes its height from it. Scenery is gathered apart and batched, then
// the animals and the water are added to the batched list as items of their own.
Scene huntingScene() {
    Scene s;
    RenderFrame& f = s.frame;
    RenderCamera cam;
    cam.position = {0, 18, -95};
    cam.rotation = Quaternion::euler(8, 0, 0);
    cam.farClip = 400;
    f.cameras.push_back(cam);
    f.fog = {true, FogMode::ExponentialSquared, {0.7f, 0.75f, 0.8f, 1}, 0.006f, 0, 0};

    TerrainSettings ts;
    ts.seed = 11;
    ts.resolution = 129;
    ts.size = 200;
    ts.height = 18;
    Terrain terrain = Terrain::generate(ts);
    std::vector<DrawItem> scenery;
    scenery.push_back({std::make_shared<Mesh>(terrain.mesh), Matrix4::identity(), {}, 0});

    Model tree = ModelBuilder("Tree")
                     .part("Trunk", Primitive::Cylinder, {0, 1, 0}, {}, {0.4f, 1, 0.4f}, {0.4f, 0.25f, 0.1f})
                     .part("Crown", Primitive::Cone, {0, 3.5f, 0}, {}, {2.5f, 4, 2.5f}, {0.1f, 0.4f, 0.12f})
                     .build();
    auto treeMesh = std::make_shared<Mesh>(tree.merged());
    auto rockMesh = std::make_shared<Mesh>(MeshFactory::sphere(0.5f, 20, 12));
    ValueNoise place(5);
    // The index picks the item and salt keeps trees (1), rocks (2) and animals (3) from sharing
    // positions. A lattice value of 0.75 gives (0.75 - 0.5) * 180 = 45. The height is read from
    // the terrain grid at that point, so items stand on the ground.
    auto spot = [&](int i, float salt) {
        float x = (place.lattice(i, int(salt)) - 0.5f) * 180;
        float z = (place.lattice(int(salt), i) - 0.5f) * 180;
        return Vector3(x, terrain.grid.heightAt(x, z), z);
    };
    for (int i = 0; i < 200; ++i)
        scenery.push_back({treeMesh, Matrix4::translation(spot(i, 1)), {}, 0});
    for (int i = 0; i < 80; ++i) {
        DrawItem rock{rockMesh, Matrix4::trs(spot(i, 2), Quaternion::euler(0, i * 37.f, 0), {2.5f, 1.5f, 2}), {}, 0};
        rock.material.color = {0.5f, 0.48f, 0.45f, 1};
        scenery.push_back(rock);
    }
    // Counted before batching, so the figure is source objects and not draw items: 1 terrain, 200
    // trees and 80 rocks make 281. The 12 animals and the water below bring it to 294.
    s.objects = scenery.size();
    for (const DrawItem& d : scenery) s.sourceTriangles += d.mesh->triangleCount();
    // This assignment replaces the whole item list, so anything drawn unbatched has to be appended
    // after it.
    f.items = StaticBatch::build(scenery, 50);

    for (int i = 0; i < 12; ++i) {
        Model a = animal({0.55f, 0.38f, 0.2f});
        Vector3 at = spot(i, 3);
        Matrix4 root = Matrix4::trs(at, Quaternion::euler(0, i * 30.f, 0), Vector3::one());
        for (size_t p = 0; p < a.parts.size(); ++p) {
            // The part's matrix within the animal applies first, then root turns it and moves it
            // to its spot. Each part is a separate item, yet the animal adds only one to the
            // object count.
            DrawItem d{a.parts[p].mesh, root * a.partMatrix(int(p)), {}, 0};
            d.material.color = a.parts[p].color;
            f.items.push_back(d);
            s.sourceTriangles += d.mesh->triangleCount();
        }
        ++s.objects;
    }
    DrawItem water{MeshFactory::shared(Primitive::Plane), Matrix4::trs({20, 4, 0}, {}, {3, 1, 3}), {}, 0};
    water.material.color = {0.2f, 0.35f, 0.6f, 0.6f};
    water.material.transparent = true;
    f.items.push_back(water);
    s.sourceTriangles += water.mesh->triangleCount();
    ++s.objects;

    UiQuad health;
    health.rect = {40, 660, 300, 24};
    health.color = {0.8f, 0.1f, 0.1f, 1};
    health.fill = QuadFill::Horizontal;
    health.fillAmount = 0.7f;
    UiQuad timer;
    timer.rect = {1160, 20, 100, 100};
    timer.fill = QuadFill::Radial360;
    timer.fillAmount = 0.4f;
    // The two bars cross at the middle of a 1280x720 frame: 620 + 40 / 2 = 640 across and 359 + 2
    // / 2 = 360 down, and likewise 639 + 1 and 340 + 20 for the upright one.
    UiQuad crossH, crossV;
    crossH.rect = {620, 359, 40, 2};
    crossV.rect = {639, 340, 2, 40};
    f.interface = {health, timer, crossH, crossV};
    UiText score;
    score.position = {40, 20};
    score.runs = {{"Score ", 36, Color::white()}, {"1250", 36, Color::yellow()},
                  {"\nDeer left: 3", 24, Color::white()}};
    f.interface.push_back(score);
    return s;
}

// Filled by RatioReporter and read by main. The values are in the unit each benchmark is
// registered with, here milliseconds for both; the ratio holds only while the two units match.
// Zero means that benchmark did not report a time.
double clearSeconds = 0, sceneSeconds = 0;

void BM_ClearOnly(benchmark::State& state) {
    GlRenderer* r = gl().renderer.get();
    if (!r) {
        state.SkipWithError("no GL renderer");
        return;
    }
    RenderFrame f;
    RenderCamera cam;
    cam.clear = ClearFlags::SolidColor;
    f.cameras.push_back(cam);
    // One finished frame before the loop keeps first-use work out of the timing.
    r->render(f);
    r->finish();
    for (auto _ : state) {
        r->render(f);
        r->finish();
    }
    // A rate counter is divided by the elapsed time, which UseRealTime makes wall time: 120 frames
    // in 2 s show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = r->stats().drawCalls;
}

void BM_HuntingScene(benchmark::State& state) {
    GlRenderer* r = gl().renderer.get();
    if (!r) {
        state.SkipWithError("no GL renderer");
        return;
    }
    Scene s = huntingScene();
    r->render(s.frame);  // uploads
    r->finish();
    for (auto _ : state) {
        r->render(s.frame);
        r->finish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.counters["triangles"] = double(r->stats().triangles);
    state.counters["objects"] = double(s.objects);
    // Triangles of the source meshes, to set beside the renderer's own count for the last frame
    // above.
    state.counters["scene_triangles"] = double(s.sourceTriangles);
}

// As the game loop runs: a buffer swap per frame and no finish, so the application thread
// prepares the next frame while the rasteriser threads finish the last one. A finish every
// eighth frame keeps the queue inside the measured time.
void BM_HuntingScenePipelined(benchmark::State& state) {
    GlRenderer* r = gl().renderer.get();
    if (!r) {
        state.SkipWithError("no GL renderer");
        return;
    }
    Scene s = huntingScene();
    r->render(s.frame);
    r->finish();
    int64_t n = 0;
    for (auto _ : state) {
        r->render(s.frame);
        gl().window->swapBuffers();
        // The count is raised first, so the finishes fall after frames 8, 16, 24 and so on.
        if (++n % 8 == 0) r->finish();
    }
    // Up to seven frames may still be queued when the loop ends. Waiting here, outside the timed
    // loop, keeps them from running into the next benchmark.
    r->finish();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = r->stats().drawCalls;
    state.counters["triangles"] = double(r->stats().triangles);
}

// What working out how low the sky can stop costs the application thread for a camera walking
// through the demo valley (a new eye every frame, so nothing is answered from memory): a view's
// bearings (arg 0), and every bearing, for a camera looking straight up or down (arg 1).
void BM_GroundHorizonQuery(benchmark::State& state) {
    HeightFieldSettings hs = HeightField::centred(7, 400, 145, 26);
    hs.featureSize = 120;
    auto shared = std::make_shared<const HeightGrid>(HeightField::generate(hs));
    const HeightGrid& grid = *shared;
    const GroundHorizon horizon(shared);
    const bool everyBearing = state.range(0) == 1;
    int64_t step = 0, answered = 0;
    for (auto _ : state) {
        // The eye moves one unit in x per step and one in z every 300 steps: step 301 gives x =
        // -149, z = -139. Positions repeat only after 300 * 280 = 84,000 steps.
        const float x = -150 + float(step % 300), z = -140 + float((step / 300) % 280);
        const Vector3 eye{x, grid.heightAt(x, z) + 1.7f, z};
        // The end bearing may pass 360: step 300 asks for 300 to 394.
        const float from = everyBearing ? 0 : float(step % 360), to = everyBearing ? 360 : from + 94;
        const float floor = horizon.hiddenBelow(eye, from, to, 0.3f, 600);
        // A result of -90 or lower counts as unanswered. The counter below is the answered share
        // of all queries.
        answered += floor > -90 ? 1 : 0;
        benchmark::DoNotOptimize(floor);
        ++step;
    }
    state.counters["answered"] = double(answered) / double(std::max<int64_t>(step, 1));
}

BENCHMARK(BM_GroundHorizonQuery)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearOnly)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_HuntingScene)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_HuntingScenePipelined)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Prints the ratio of the two frame times measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The function name carries no arguments or option suffixes, so these exact matches
            // leave the pipelined run out. A later run of the same benchmark overwrites the
            // earlier value.
            if (run.run_name.function_name == "BM_ClearOnly") clearSeconds = run.GetAdjustedRealTime();
            if (run.run_name.function_name == "BM_HuntingScene") sceneSeconds = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace hunt

// Both variables must be set before the first gl() call creates the window and context. The final
// 0 leaves a value already in the environment alone, so either can be overridden from the shell.
int main(int argc, char** argv) {
    // llvmpipe reads this when the context is made: two raster threads, as on the target machine.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    hunt::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A filter that skips either benchmark leaves its time at zero; the test then drops the line
    // and avoids dividing by zero. Times of 6 ms and 1.5 ms would print 4.00.
    if (hunt::clearSeconds > 0 && hunt::sceneSeconds > 0)
        std::printf("scene frame / clear-only frame: %.2f\n", hunt::sceneSeconds / hunt::clearSeconds);
    return 0;
}
