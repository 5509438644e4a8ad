#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextRun.h"
#include "engine/render/Texture.h"

namespace hunt {

class GroundHorizon;

// The per-frame draw list the GL back end draws. Built by the scene's cameras, renderers and
// canvases each frame; everything in it is plain data.

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

struct TintPass {
    bool enabled = false;
    Color color = Color::white();  // the picture is multiplied by this colour
};

struct RenderCamera {
    Vector3 position;
    Quaternion rotation;  // looks along its +Z
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height when orthographic
    Rect viewport{0, 0, 1, 1};   // fractions of the target, origin bottom-left
    ClearFlags clear = ClearFlags::Skybox;
    Color background{0.19f, 0.30f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
    float depth = 0;                     // lower depths draw first
    TintPass tint;

    Matrix4 viewMatrix() const { return Matrix4::view(position, rotation); }
    Matrix4 projectionMatrix(float aspect) const;
    bool seesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0;
    }
};

// Ground that blends up to four tiling textures: the main texture low and flat, `mid` above
// midHeight, `high` above highHeight (world metres, each over a band of +-band), `steep` where
// the slope's 1 - normal.y passes steepness. Empty slots take no share.
struct RenderGround {
    std::shared_ptr<const Texture> mid, high, steep;
    float midHeight = 0, highHeight = 0, band = 1, steepness = 0.5f;
    bool blended() const { return mid || high || steep; }
};

struct RenderMaterial {
    Color color = Color::white();
    std::shared_ptr<const Texture> texture;  // multiplied with colour and vertex colours
    Vector2 textureScale{1, 1};
    std::shared_ptr<const CubeMap> cube;  // reflection term ("_Cube"), e.g. scope glass
    float reflection = 0.6f;              // strength of the cube term
    bool transparent = false;             // alpha-blended, drawn back to front after opaque
    bool unlit = false;
    bool doubleSided = false;
    float alphaCutoff = 0;  // above 0: texels with less alpha are not drawn (foliage)
    // Alpha-tested pictures turned about the vertical to face the camera (far looks): each
    // vertex's normal.x is its sideways offset from the picture's axis, laid out across world X.
    bool facesCamera = false;
    RenderGround ground;
};

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 model;
    RenderMaterial material;
    int layer = 0;
    // Skin matrices of a skinned mesh (one per bone of mesh->bindPoses), applied before `model`.
    std::shared_ptr<const std::vector<Matrix4>> skin = nullptr;
    // What stands in for the item once it is small on screen (far scenery's impostors): drawn in
    // its place while one world unit at the item's nearest point spans fewer pixels than
    // farBelowPixelsPerUnit.
    std::shared_ptr<const DrawItem> far = nullptr;
    float farBelowPixelsPerUnit = 0;
};

struct DirectionalLight {
    bool enabled = true;
    Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    Color ambient{0.35f, 0.38f, 0.45f, 1};
};

enum class FogMode { Linear, ExponentialSquared };

struct FogSettings {
    bool enabled = false;
    FogMode mode = FogMode::ExponentialSquared;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float density = 0.01f;  // exponential squared
    float start = 0;        // linear
    float end = 300;        // linear
};

enum class SkyMode { None, Gradient, CubeMap };

struct SkySettings {
    SkyMode mode = SkyMode::Gradient;
    Color top{0.23f, 0.42f, 0.75f, 1};
    Color horizon{0.75f, 0.82f, 0.90f, 1};
    Color bottom{0.35f, 0.35f, 0.33f, 1};
    std::shared_ptr<const CubeMap> cube;
    // Degrees from the horizon (negative: below it) where the sky stops; the camera's background
    // shows under it. A scene whose ground hides the sky below the horizon from every place the
    // camera goes leaves those pixels out of the sky's drawing.
    float lowestElevation = -90;
};

// Ground drawn from a height grid, placed by `model` (turned only about the vertical, scaled the
// same every way), on `layer`: a camera that draws it need not draw the sky where the ground
// is sure to cover it.
struct GroundCover {
    std::shared_ptr<const GroundHorizon> horizon;
    Matrix4 model;
    int layer = 0;
};

// A camera-facing ribbon through `points` (a trail or a line).
struct TrailStrip {
    std::vector<Vector3> points;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();
    bool additive = false;
    int layer = 0;
};

struct Particle {
    Vector3 position;
    float size = 0.2f;
    Color color = Color::white();
    float rotation = 0;  // degrees about the view axis
    // Not zero: a streak `size` wide from position - streak / 2 to position + streak / 2, turned
    // about its length to face the camera, in place of the square.
    Vector3 streak;
};

// Camera-facing billboards; with no texture each is a soft round spot.
struct ParticleBatch {
    std::vector<Particle> particles;
    std::shared_ptr<const Texture> texture;
    bool additive = false;
    int layer = 0;
};

enum class QuadFill { None, Horizontal, Vertical, Radial360 };
// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top,
// 3 left.
using FillOrigin = int;

// Interface rectangles are in canvas units, origin top-left, y down.
struct UiQuad {
    Rect rect;
    Color color = Color::white();
    std::shared_ptr<const Texture> texture;
    Rect uv{0, 0, 1, 1};  // (0, 0) is the image's top-left
    QuadFill fill = QuadFill::None;
    float fillAmount = 1;
    FillOrigin fillOrigin = 0;
    bool clockwise = true;  // radial fill direction
};

struct UiText {
    std::vector<TextRun> runs;
    Vector2 position;  // top-left of the first line
    float boxWidth = 0;  // for centred and right alignment, and wrapping
    TextAlign align = TextAlign::Left;
    // Wrapped text breaks its lines within boxWidth; its block of lines is placed in boxHeight
    // from `position` by `valign` (0 top, 1 middle, 2 bottom) once its height is known.
    bool wrap = false;
    float boxHeight = 0;
    int valign = 0;
    std::string font = "DejaVuSans.ttf";
};

using UiElement = std::variant<UiQuad, UiText>;

struct RenderFrame {
    std::vector<RenderCamera> cameras;
    std::vector<DrawItem> items;
    std::vector<GroundCover> grounds;  // opaque ground among the items
    std::vector<TrailStrip> trails;
    std::vector<ParticleBatch> particles;
    DirectionalLight light;
    FogSettings fog;
    SkySettings sky;

    // Drawn after every camera, over the whole target, in list order.
    Vector2 canvasSize{1280, 720};  // canvas units spanning the target
    std::vector<UiElement> interface;
};

}  // namespace hunt
