#pragma once
// Shared helpers for the GL tests: an offscreen window and picture comparisons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Window.h"

namespace hunt::test {

struct OffscreenGl {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

// Opens a headless window and a renderer. A missing GL context is a failure, never a skip.
inline OffscreenGl openOffscreen(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    OffscreenGl gl;
    WindowSettings s;
    s.width = width;
    s.height = height;
    s.headless = true;
    s.vsync = false;
    std::string error;
    gl.window = Window::open(s, &error);
    EXPECT_TRUE(gl.window) << "no GL context offscreen: " << error;
    if (!gl.window) return gl;
    gl.renderer = GlRenderer::create(*gl.window, &error);
    EXPECT_TRUE(gl.renderer) << "renderer failed: " << error;
    return gl;
}

// Mean absolute difference per channel (0..255) over the RGB channels.
inline double meanDifference(const Bitmap& a, const Bitmap& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    }
    return sum / (a.pixels.size() / 4 * 3);
}

// Fraction of pixels where some channel differs by more than `threshold`.
inline double changedFraction(const Bitmap& a, const Bitmap& b, int threshold = 24) {
    if (a.width != b.width || a.height != b.height) return 1;
    size_t changed = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > threshold) {
                ++changed;
                break;
            }
    return double(changed) / (a.pixels.size() / 4);
}

}  // namespace hunt::test
