#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"

namespace hunt {

class Engine;
class Material;
class Renderer;

// Builds the draw list from the render components of the running scenes: enabled cameras by depth
// (clear flags, culling mask, field of view, clip planes, viewport, the ColorTint filter), one draw
// item per material of every enabled renderer with a mesh (world matrix from the transforms),
// the first enabled directional light with the ambient colour, fog, sky, trails, lines and
// particles. Anything on a layer that no enabled camera draws is left out. The renderers under an
// enabled StaticBatchRoot are drawn through its merged meshes instead.
//
// The interface part of the frame (canvasSize, interface) is the interface builder's and is left
// as it is. The frame's lists are reused, so a steady scene builds without allocating.
class SceneFrameBuilder {
public:
    void build(Engine& engine, RenderFrame& frame);

    // How a material reads in the draw list. Null gives the default white surface.
    static RenderMaterial toRenderMaterial(const Material* material);
    static FogSettings toFog(const RenderSettings::Values& settings);
    static SkySettings toSky(const Material* skybox);

    // The renderer each item of the last frame built was made from, by item index (null for the
    // merged meshes of a static batch).
    const std::vector<const Renderer*>& itemSources() const { return sources_; }

private:
    std::vector<const Renderer*> batched_;  // sorted; reused between frames
    std::vector<const Renderer*> sources_;  // parallel to the frame's items
};

}  // namespace hunt
