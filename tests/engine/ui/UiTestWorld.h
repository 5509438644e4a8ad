/*
 * Builds an engine with one scene loaded and gives tests helpers to make canvases, place widgets
 * and press on them. A test makes a canvas, hangs widgets under it and clicks a point; the press
 * goes to the interface system and one frame runs. Methods bound to a Recorder append to its list
 * of calls as they run, so the test can compare both which ones ran and in what order.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FileLoaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

namespace hunt::test {

// Records what bound calls and listeners did to it.
class Recorder : public Component {
    HUNT_COMPONENT(Recorder)
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void SetLevel(int v) { calls.push_back("SetLevel " + std::to_string(v)); }
    // The log entry carries no number; the value goes to volume, where a test can compare it as a
    // float instead of as text.
    void SetVolume(float v) {
        volume = v;
        calls.push_back("SetVolume");
    }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Take(GameObject* o) { calls.push_back("Take " + (o ? o->name() : std::string("null"))); }
    void Flag(bool b) { calls.push_back(b ? "Flag on" : "Flag off"); }
    float volume = -1;
    static void describe(TypeBuilder<Recorder>& t) {
        t.op("Hit", &Recorder::Hit)
            .op("SetLevel", &Recorder::SetLevel)
            .op("SetVolume", &Recorder::SetVolume)
            .op("Say", &Recorder::Say)
            .op("Take", &Recorder::Take)
            .op("Flag", &Recorder::Flag);
    }
};

// A headless engine with the interface system, running an empty scene (or a fixture scene).
struct UiWorld {
    Engine engine;
    UiSystem* ui = nullptr;

    explicit UiWorld(const std::string& scene = HUNT_TEST_FIXTURES "/empty.json") {
        registerUiTypes();
        TypeRegistry::global().add<Recorder>();
        // The engine takes ownership of the system; ui is a borrowed pointer for the helpers
        // below.
        ui = static_cast<UiSystem*>(engine.addSystem(std::make_unique<UiSystem>()));
        installFileLoaders(engine);
        engine.scenes().loadNow(scene);
    }

    GameObject* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* o = engine.createObject(name);
        o->addComponent<RectTransform>();
        o->addComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }

    // A child with a rect transform at canvas position (x, y), size (w, h), anchored top-left.
    template <class... Cs>
    GameObject* widget(GameObject* parent, const std::string& name, Rect r) {
        GameObject* o = engine.createObject(name, parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        // With anchor and pivot both zero, anchoredPosition places the widget's own corner and
        // sizeDelta is its whole size: {10, 20, 100, 30} spans x from 10 to 110.
        rt->setAnchor({0, 0});
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        (o->addComponent<Cs>(), ...);
        return o;
    }

    void click(Vector2 p) {
        ui->pointerDown(p);
        ui->pointerUp(p);
        engine.frame(1.f / 60);
    }
};

}  // namespace hunt::test
