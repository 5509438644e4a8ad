#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace hunt {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

// A view into the scene. Looks along its transform's forward (+Z), Y up.
//
// Points: screen points are pixels of the render target, origin bottom-left, with z the distance
// in front of the camera along its forward; viewport points are the same in fractions of this
// camera's rect (0..1).
class Camera : public Component {
    HUNT_COMPONENT(Camera)
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float depth = 0;         // lower depths draw first
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // viewport, fractions of the render target, origin bottom-left
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height

    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask() const { return static_cast<uint32_t>(cullingMask_); }
    void setCullingMask(uint32_t mask) { cullingMask_ = static_cast<int>(mask); }
    bool seesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask() >> layer & 1u) != 0;
    }

    // The viewport in pixels of the render target (rect clamped to 0..1 first).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToViewportPoint(Vector3 screen) const;
    Vector3 viewportToScreenPoint(Vector3 viewport) const;

    // The colour of the enabled ColorTint filter on this camera's object; false when none.
    bool tint(Color& color) const;

    // Enabled cameras on active objects in running scenes, by depth, then by creation.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The first of allCameras() tagged "MainCamera", or null.
    static Camera* main();

    // Pixel size of the render target (default 1280x720), set by the window or the test.
    static void setRenderTargetSize(int width, int height);
    static int renderTargetWidth();
    static int renderTargetHeight();

    uint64_t serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Camera>& t);

private:
    int cullingMask_ = -1;
    uint64_t serial_;
};

}  // namespace hunt

HUNT_ENUM_NAMES(hunt::CameraClearFlags, "Skybox", "SolidColor", "DepthOnly", "Nothing");
