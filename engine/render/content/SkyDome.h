#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/content/BillboardGeometry.h"

namespace hunt {

// The colour of a gradient sky in a direction: the horizon colour blends into the top colour
// above and into the bottom colour below, by the square root of the direction's height, so the
// colour changes fastest just over the horizon.
Color skyGradientColor(const SkySettings& sky, Vector3 direction);

// A gradient sky as a sphere of vertex colours around the camera. Its rings are spaced evenly in
// the blend amount rather than in angle, so a colour interpolated across a triangle stays close
// to the gradient above; a pixel of the sky is then as cheap as a plainly coloured surface.
class SkyDome {
public:
    static constexpr int kRings = 12;     // from the horizon to each pole
    static constexpr int kSegments = 32;  // around

    SkyDome();
    // Recolours the vertices; false when the colours are the ones already there.
    bool recolor(const SkySettings& sky);
    // The first index of the rings a sky stopping at this elevation (degrees) needs: indices()
    // run from the bottom pole up, so drawing from here leaves out the rings wholly below it.
    size_t firstIndexFor(float lowestElevationDegrees) const;

    const std::vector<WorldVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<WorldVertex> vertices_;
    std::vector<uint32_t> indices_;
    Color top_, horizon_, bottom_;
    bool colored_ = false;
};

}  // namespace hunt
