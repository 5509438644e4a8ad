// Interface cost per frame for a canvas of 200 widgets (buttons with labels, sliders, toggles,
// filled images and texts in ten panels): layout alone, and pointer routing plus layout with a
// slider dragged every frame and a button clicked every second frame. Global operator new is
// replaced to count heap allocations: a steady-state frame must make none, which is checked before
// the timed runs and reported as a counter of each run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/FileLoaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GuiPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include "tests/support/CountingAllocator.h"

namespace hunt {
namespace {

constexpr const char* kEmptyScene = HUNT_SOURCE_DIR "/tests/engine/ui/fixtures/empty.json";

GameObject* widget(Engine& e, GameObject* parent, const std::string& name, Rect r) {
    GameObject* o = e.createObject(name, parent->transform());
    auto* rt = o->addComponent<RectTransform>();
    rt->setAnchor({0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return o;
}

struct World {
    Engine engine;
    UiSystem* ui;
    Vector2 buttonCentre, sliderLeft, sliderRight;
    int clicks = 0;
    int widgets = 0;

    World() {
        registerUiTypes();
        ui = static_cast<UiSystem*>(engine.addSystem(std::make_unique<UiSystem>()));
        ui->setScreenSize({1920, 1080});
        installFileLoaders(engine);
        engine.scenes().loadNow(kEmptyScene);
        GameObject* canvas = engine.createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        for (int p = 0; p < 10; ++p) {
            GameObject* panel = widget(engine, canvas, "Panel" + std::to_string(p),
                                       {(p % 5) * 250.f, (p / 5) * 360.f, 240, 350});
            panel->addComponent<Image>()->color = {0, 0, 0, 0.4f};
            for (int i = 0; i < 20; ++i, ++widgets) {
                const Rect r{10, 10 + i * 17.f, 220, 15};
                GameObject* w = widget(engine, panel, "W" + std::to_string(i), r);
                switch (i % 5) {
                    case 0: {  // button with a label
                        w->addComponent<Image>();
                        w->addComponent<Button>()->addListener([this] { ++clicks; });
                        auto* label = widget(engine, w, "Label", {0, 0, 220, 15});
                        label->getComponent<RectTransform>()->stretch();
                        label->addComponent<Text>()->setText("<b>Play</b> level <size=20>3</size>");
                        break;
                    }
                    case 1: {  // slider with fill and handle
                        w->addComponent<Image>();
                        auto* s = w->addComponent<Slider>();
                        auto* fill = widget(engine, w, "Fill", {0, 0, 0, 0});
                        fill->addComponent<Image>();
                        auto* handle = widget(engine, w, "Handle", {0, 0, 8, 0});
                        handle->addComponent<Image>();
                        s->fillRect = fill->getComponent<RectTransform>();
                        s->handleRect = handle->getComponent<RectTransform>();
                        s->setValue(0.4f);
                        break;
                    }
                    case 2: {  // toggle with a check mark
                        w->addComponent<Image>();
                        auto* t = w->addComponent<Toggle>();
                        auto* check = widget(engine, w, "Check", {2, 2, 11, 11});
                        t->graphic = check->addComponent<Image>();
                        break;
                    }
                    case 3: {  // radial timer
                        auto* img = w->addComponent<Image>();
                        img->imageType = ImageType::Filled;
                        img->setFillAmount(0.6f);
                        break;
                    }
                    default:
                        w->addComponent<Text>()->setText("Deer <color=#ffcc00>x3</color>");
                        break;
                }
            }
        }
        addGuiCallback(nullptr, [](GuiPass& gui) {
            for (int i = 0; i < 5; ++i)
                gui.label({10, 10 + i * 30.f, 300, 28}, "Objective: find the deer near the lake",
                          18);
        });
        ui->refreshLayout();
        // The first panel's first button, and its first slider (row 1).
        GameObject* panel0 = canvas->transform()->getChild(0)->gameObject();
        buttonCentre = panel0->transform()
                           ->getChild(0)
                           ->gameObject()
                           ->getComponent<RectTransform>()
                           ->screenRect()
                           .center();
        Rect s = panel0->transform()
                     ->getChild(1)
                     ->gameObject()
                     ->getComponent<RectTransform>()
                     ->screenRect();
        sliderLeft = {s.x + s.width * 0.2f, s.y + s.height / 2};
        sliderRight = {s.x + s.width * 0.8f, s.y + s.height / 2};
    }

    // One frame's interface work: a finger held on a slider drags it every frame while another
    // finger clicks a button every second frame (press, then release).
    void routedFrame(int i) {
        if (!dragging) {
            ui->pointerDown(sliderLeft, 1);
            dragging = true;
        }
        ui->pointerMove(i % 2 ? sliderLeft : sliderRight, 1);
        if (i % 2 == 0)
            ui->pointerDown(buttonCentre, 0);
        else
            ui->pointerUp(buttonCentre, 0);
        ui->draw(engine);
    }
    bool dragging = false;
};

World& world() {
    static World* w = new World;
    return *w;
}

// Heap allocations per steady-state frame, after a warm-up that sizes the reused buffers.
double allocationsPerFrame(bool routed, bool wholeEngine) {
    World& w = world();
    for (int i = 0; i < 20; ++i) routed ? w.routedFrame(i) : w.ui->draw(w.engine);
    constexpr int kFrames = 200;
    long before = test::allocationCount();
    for (int i = 0; i < kFrames; ++i) {
        if (wholeEngine)
            w.engine.frame(1.f / 60);
        else if (routed)
            w.routedFrame(i);
        else
            w.ui->draw(w.engine);
    }
    return double(test::allocationCount() - before) / kFrames;
}

void BM_UiLayout200(benchmark::State& state) {
    World& w = world();
    double allocs = allocationsPerFrame(false, false);
    for (auto _ : state) w.ui->draw(w.engine);
    state.counters["widgets"] = w.widgets;
    state.counters["objects"] = static_cast<double>(w.engine.activeScene()->objectCount());
    state.counters["allocs_per_frame"] = allocs;
    if (allocs != 0) state.SkipWithError("heap allocations in a steady-state frame");
}
BENCHMARK(BM_UiLayout200)->Unit(benchmark::kMicrosecond);

void BM_UiRoutingAndLayout200(benchmark::State& state) {
    World& w = world();
    double allocs = allocationsPerFrame(true, false);
    int i = 0;
    for (auto _ : state) w.routedFrame(i++);
    state.counters["widgets"] = w.widgets;
    state.counters["allocs_per_frame"] = allocs;
    state.counters["clicks"] = w.clicks;
    if (allocs != 0) state.SkipWithError("heap allocations in a steady-state frame");
}
BENCHMARK(BM_UiRoutingAndLayout200)->Unit(benchmark::kMicrosecond);

// The whole engine frame around it (no other systems, no behaviours): the frame's own overhead.
void BM_EngineFrameWithUi200(benchmark::State& state) {
    World& w = world();
    double allocs = allocationsPerFrame(false, true);
    for (auto _ : state) w.engine.frame(1.f / 60);
    state.counters["allocs_per_frame"] = allocs;
    if (allocs != 0) state.SkipWithError("heap allocations in a steady-state frame");
}
BENCHMARK(BM_EngineFrameWithUi200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hunt

BENCHMARK_MAIN();
