#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Mesh.h"

namespace hunt {

// The far look of alpha-tested scenery such as a tree: its mesh drawn once into a small picture,
// seen from the side, and shown in its place once it is small on screen on one upright quad that
// turns about the vertical to face the camera. Two triangles then stand for dozens of thin cards,
// each of which a software rasteriser pays for however few pixels it covers.
struct Impostor {
    // `mesh` in its own space seen along its Z axis, with `texture` (tiled by `textureScale`)
    // times the vertex colours; texels whose alpha is under `cutoff` stay clear, as the
    // alpha-tested shader leaves them. The view is `height` pixels tall (at least 4) and as wide
    // as the mesh's widest side, then cut to its drawn part. A mesh with no area, or nothing
    // drawn, leaves the picture empty.
    static Impostor bake(const Mesh& mesh, const Bitmap& texture, Vector2 textureScale, float cutoff,
                         int height);

    Bitmap image;             // clear where the mesh is not; colour bled into the clear rim
    float texelsPerUnit = 0;  // pixels of the picture that one unit of the mesh spans
    // Where the picture stands in the mesh's space: its vertical axis through (x, z) = axis, its
    // sides `left` and `right` of it (left negative), its top and bottom heights.
    Vector2 axis;
    float left = 0, right = 0, top = 0, bottom = 0;
    // How much of the mesh's surface lies level rather than upright (the area-weighted mean of
    // its normals' |y|), for lighting the picture like the cards it stands for.
    float levelShare = 1;

    // Appends the quad for the mesh placed by `model` to `out` in world space, coloured `tint`:
    // corners laid out across world X, each normal's x the corner's offset from the axis, which
    // the camera-facing shader turns towards the camera (RenderMaterial::facesCamera), and its y
    // the level share.
    void appendBillboard(Mesh& out, const Matrix4& model, Color tint = Color::white()) const;
};

}  // namespace hunt
