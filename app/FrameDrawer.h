#pragma once
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/Bitmap.h"

namespace hunt {

class Engine;
class Window;
struct RenderStats;

// Draws the running scenes and the interface into a window or, headless, an offscreen target,
// in the engine's draw phase (after the interface's layout). The window belongs to it; the input
// back end reaches SDL through window().
class FrameDrawer : public EngineSystem {
public:
    // Null with a reason when no GL context can be made.
    static std::unique_ptr<FrameDrawer> open(bool headless, std::string& error);
    ~FrameDrawer();

    // Builds this frame's draw list from the engine's components and draws it, then tells the
    // components whose renderers came into or went out of every camera's view (RendererVisibility).
    void draw(Engine& engine) override;
    void present();
    // Returns once the GL has finished every frame drawn so far.
    void finish() const;
    bool screenshot(const std::string& pngPath) const;
    // The last frame's pixels, top row first.
    Bitmap picture() const;
    Window& window();
    int drawCalls() const;
    // What the last frame drew: draw calls, triangles, uploads.
    const RenderStats& stats() const;

private:
    struct Impl;
    explicit FrameDrawer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace hunt
