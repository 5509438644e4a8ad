#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"

namespace hunt {

// Meshes from 2D outlines, for things a lathe or a saw would make: turned parts (barrels, scope
// tubes, bolts, casings) and flat-sided parts cut from a side view (stocks, grips, magazines).
namespace ShapeMesh {

// Turns a profile about the Z axis. Each point is (z, radius), listed from the back (lowest z)
// to the front; start or end at radius 0 to close that end. Each profile segment gets its own
// normals, so a shoulder stays sharp while the round stays smooth. `vScale` sets the texture's
// repeat along the profile (per unit of length); u goes once around.
Mesh lathe(const std::vector<Vector2>& profile, int segments = 24, float vScale = 1);

// Cuts a side view, a simple polygon of (z, y) points in either winding, and gives it a
// thickness `width` centred on x = 0: two flat sides and the walls between them. Texture
// coordinates are the side-view position times `uvScale`.
Mesh extrude(const std::vector<Vector2>& outline, float width, float uvScale = 1);

// Triangles of a simple polygon (ear clipping) as index triples into `polygon`, wound
// counter-clockwise in the polygon's own coordinates.
std::vector<uint32_t> triangulate(const std::vector<Vector2>& polygon);

}  // namespace ShapeMesh
}  // namespace hunt
