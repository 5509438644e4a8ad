#pragma once
// Shared pieces of the core tests: a headless engine fixture, a component that writes every
// lifecycle call into a journal, and comparison helpers for vectors and rotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FileLoaders.h"
#include "support/MathAssertions.h"

namespace hunt::test {

inline ::testing::AssertionResult near(Vector3 a, Vector3 b, float tol = 1e-4f) { return vecNear(a, b, tol); }

// Every lifecycle call of every Recorder, in order: "objectName.hook".
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// The journal lines of one object, without its name.
inline std::vector<std::string> callsOf(const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& l : journal())
        if (l.rfind(name + ".", 0) == 0) out.push_back(l.substr(name.size() + 1));
    return out;
}

inline int countOf(const std::string& line) {
    return static_cast<int>(std::count(journal().begin(), journal().end(), line));
}

class Recorder : public Component {
    HUNT_COMPONENT(Recorder)
public:
    int counter = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    static void describe(TypeBuilder<Recorder>& t) { t.field("counter", &Recorder::counter); }

private:
    void note(const char* hook) { journal().push_back(gameObject()->name() + "." + hook); }
};

// A headless engine with an empty running scene. Errors are kept off standard error and read
// back with errors().
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::global().add<Recorder>();
        Log::setQuiet(true);
        Log::takeRecent();
        journal().clear();
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    }
    void TearDown() override { Log::setQuiet(false); }

    // An object of the active scene carrying a Recorder.
    Recorder* makeRecorder(const std::string& name, Transform* parent = nullptr) {
        return engine.createObject(name, parent)->addComponent<Recorder>();
    }

    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (std::string& l : Log::takeRecent())
            if (l.rfind("error: ", 0) == 0) out.push_back(l);
        return out;
    }

    Engine engine;
};

}  // namespace hunt::test
