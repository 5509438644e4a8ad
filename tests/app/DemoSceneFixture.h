#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/EngineSetup.h"
#include "app/FrameDrawer.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Bitmap.h"

namespace hunt::demo {

// The demo scene (or another of the build list) as the program runs it, drawn offscreen through
// the program's frame drawer.
class DemoSceneFixture : public ::testing::Test {
protected:
    virtual const char* sceneName() const { return "Demo"; }

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setUpEngine(engine, HUNT_SOURCE_DIR "/assets", EngineServices{});
        ASSERT_TRUE(engine.scenes().loadNow(sceneName()));
        std::string error;
        std::unique_ptr<FrameDrawer> d = FrameDrawer::open(true, error);
        ASSERT_TRUE(d) << "no offscreen drawing: " << error;
        drawer = d.get();
        engine.addSystem(std::move(d));
        for (int i = 0; i < 4; ++i) engine.frame(1.f / 60);
    }

    // Draws one more frame and reads it back.
    Bitmap shot() {
        engine.frame(1.f / 60);
        return drawer->picture();
    }

    Engine engine;
    FrameDrawer* drawer = nullptr;
};

// Each `factor` x `factor` block averaged into one pixel.
inline Bitmap shrink(const Bitmap& img, int factor) {
    Bitmap out(img.width / factor, img.height / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    Color32 c = img.pixel(x * factor + dx, y * factor + dy);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            const int n = factor * factor;
            out.setPixel(x, y, {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n),
                                uint8_t(sum[3] / n)});
        }
    return out;
}

struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, end exclusive
};

// Mean absolute difference per RGB channel (0..255) inside `r`, or over the whole picture.
inline double meanDifference(const Bitmap& a, const Bitmap& b, Region r = {}) {
    if (a.width != b.width || a.height != b.height) return 255;
    if (r.x1 == 0) r = {0, 0, a.width, a.height};
    double sum = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            Color32 p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * (r.x1 - r.x0) * (r.y1 - r.y0));
}

// Fraction of pixels where some channel differs by more than `threshold`.
inline double changedFraction(const Bitmap& a, const Bitmap& b, int threshold) {
    if (a.width != b.width || a.height != b.height) return 1;
    size_t changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Color32 p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(p.r - q.r) > threshold || std::abs(p.g - q.g) > threshold ||
                std::abs(p.b - q.b) > threshold)
                ++changed;
        }
    return double(changed) / (double(a.width) * a.height);
}

// Set HUNT_UPDATE_REFERENCES=1 to rewrite the reference pictures after an intended change.
inline bool updatingReferences() {
    const char* v = std::getenv("HUNT_UPDATE_REFERENCES");
    return v && std::string(v) == "1";
}

// A frame compared with the reference picture `file` of the fixtures at a quarter of the size:
// software rasterisers differ at single edge pixels, and the reference stays small.
inline void expectMatchesReference(const Bitmap& picture, const std::string& file) {
    ASSERT_EQ(picture.width, 1280);
    const Bitmap small = shrink(picture, 4);
    const std::string path = HUNT_TEST_FIXTURES "/" + file;
    if (updatingReferences()) {
        ASSERT_TRUE(small.writePng(path));
        std::cout << "rewrote " << file << "\n";
        return;
    }
    std::string error;
    auto ref = Bitmap::load(path, &error);
    ASSERT_TRUE(ref) << error;
    EXPECT_LT(meanDifference(small, *ref), 3.0);
    EXPECT_LT(changedFraction(small, *ref, 40), 0.02);
}

}  // namespace hunt::demo
