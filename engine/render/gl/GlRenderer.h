#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderFrame.h"

namespace hunt {

class Window;

struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
    int itemsDrawn = 0;
    int itemsCulled = 0;  // outside a camera's view
    int farLooks = 0;     // items drawn as their far look (DrawItem::far)
    float skyDownTo = -90;  // the elevation, in degrees, the last sky drawn reached down to
    int cameras = 0;
    int meshUploads = 0;     // vertex and index buffers (re)filled this frame
    int textureUploads = 0;  // images (re)sent this frame
    int flushes = 0;         // pieces handed to the GL before the end of the frame
    int uniformSets = 0;     // uniform values sent (one unchanged from its program's last is not)
    size_t textureBytes = 0; // storage the GL holds for all textures drawn so far and not freed
};

// Draws a RenderFrame with OpenGL ES 3 / GL 3.3 into the window's drawable: cameras by depth
// (clear flags, viewport, culling mask), sky, opaque items, transparent items back to front,
// trails and particles, the colour tint, then the interface. GPU copies of meshes and textures
// are cached by identity and version, and freed once their owner is gone.
class GlRenderer {
public:
    // The window's context must be current. Null (with the reason) when a shader fails.
    static std::unique_ptr<GlRenderer> create(Window& window, std::string* error = nullptr);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Waits first while two earlier frames are still being drawn, so the GL never runs more
    // than two frames behind, whether or not anything swaps buffers (FramePacer).
    void render(const RenderFrame& frame);
    const RenderStats& stats() const;
    // By item index of the last frame rendered: 1 where some camera drew the item (a layer it
    // draws, inside its view; hidden behind something else still counts), 0 where none did.
    const std::vector<uint8_t>& drawnItems() const;

    // The drawn picture, rows top to bottom. Waits for drawing to finish.
    Bitmap readPixels() const;
    bool screenshot(const std::string& path) const;
    // Blocks until the GL has finished; for benchmarks and tests, never per frame in the game.
    void finish() const;
    // Frames handed to the GL that it has not finished drawing: never more than two.
    int framesInFlight() const;

    size_t cachedMeshCount() const;
    size_t cachedTextureCount() const;

private:
    GlRenderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hunt
