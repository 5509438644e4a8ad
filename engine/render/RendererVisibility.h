#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace hunt {

class Component;
class Engine;
class Renderer;

// Tells components whether what their object draws is in some camera's view: after a frame is
// drawn, a running component that overrides onBecameVisible or onBecameInvisible hears
// onBecameVisible when a renderer on its object or below it was drawn by some camera and none was
// the frame before, and onBecameInvisible when none of them is drawn by any camera any more. Once
// per change, on the thread that draws (the main thread). "Drawn" is the drawing's own culling: a
// layer the camera draws, inside its view; a renderer hidden behind another still counts, and the
// renderers merged into a static batch are not followed. Nothing is seen before the first frame
// is drawn, so headless, with no drawing, nothing is ever called.
class RendererVisibility {
public:
    // `sources`: the renderer of each item of the frame drawn (SceneFrameBuilder::itemSources);
    // `drawn`: by item, whether some camera drew it (GlRenderer::drawnItems).
    void afterDraw(Engine& engine, const std::vector<const Renderer*>& sources, const std::vector<uint8_t>& drawn);

private:
    std::vector<const Component*> seen_;  // listeners above a drawn renderer; reused between frames
    struct Change {
        ObjectRef listener;
        bool visible;
    };
    std::vector<Change> changes_;
};

}  // namespace hunt
