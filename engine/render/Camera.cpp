/*
 * Registers cameras with the render system while they are enabled and converts points between
 * screen, viewport and world space. The conversions are built from two pairs, world to viewport
 * and viewport to screen, and the screen-world ones chain them. They share pixelRect(), which
 * depends on the current render target size, so results change when the target is resized. Depth z
 * passes through unchanged, as distance along the camera's forward.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/ColorTint.h"
#include "engine/render/RenderSystem.h"

namespace hunt {

Camera::Camera() : serial_(RenderSystem::nextSerial()) {}
// Untracks again even after onDisable, so a camera destroyed while still enabled does not stay
// registered.
Camera::~Camera() { RenderSystem::track(this, false); }

void Camera::onEnable() { RenderSystem::track(this, true); }
void Camera::onDisable() { RenderSystem::track(this, false); }

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("cullingMask", &Camera::cullingMask_)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("rect", &Camera::rect)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
}

void Camera::setRenderTargetSize(int width, int height) {
    RenderSystem::current().setTargetSize(width, height);
}
int Camera::renderTargetWidth() { return RenderSystem::current().targetWidth(); }
int Camera::renderTargetHeight() { return RenderSystem::current().targetHeight(); }

const std::vector<Camera*>& Camera::allCameras() { return RenderSystem::current().sortedCameras(); }

Camera* Camera::main() {
    // The list is sorted by depth, so among several tagged cameras the one with the lowest depth
    // wins.
    for (Camera* c : allCameras())
        if (c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(renderTargetWidth());
    const float h = static_cast<float>(renderTargetHeight());
    // The edges are clamped, not the size, so a rect hanging over the target is cut. With x 0.5
    // and width 1 on a 1280 wide target, the edges become 0.5 and 1, giving x 640 and width 640.
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    const float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f);
    const float y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    // A viewport of no height gives 1 instead of dividing by zero.
    return p.height > 0 ? p.width / p.height : 1.f;
}

namespace {
// Half the view's height and width at distance z in front of the camera.
void halfExtents(const Camera& c, float z, float& halfW, float& halfH) {
    // Perspective extents grow with z: 60 degrees at z 10 gives 10 * tan(30), about 5.77. They are
    // zero at z 0 and negative behind the camera. Orthographic extents ignore z.
    halfH = c.orthographic ? c.orthographicSize
                           : z * std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad);
    halfW = halfH * c.aspect();
}
}  // namespace

Vector3 Camera::viewportToWorldPoint(Vector3 v) const {
    float halfW, halfH;
    halfExtents(*this, v.z, halfW, halfH);
    // Maps 0..1 to -1..1 about the view's centre, so viewport x 0.75 lies half of halfW to the
    // right.
    Vector3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::inverse(transform()->rotation()) * (world - transform()->position());
    float halfW, halfH;
    halfExtents(*this, local.z, halfW, halfH);
    if (halfW == 0 || halfH == 0) return {0.5f, 0.5f, local.z};  // on the camera's plane
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vector3 Camera::screenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    return {p.width > 0 ? (s.x - p.x) / p.width : 0, p.height > 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::viewportToScreenPoint(Vector3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

bool Camera::tint(Color& color) const {
    const ColorTint* t = getComponent<ColorTint>();
    // Leaves `color` untouched when it returns false.
    if (!t || !t->isActiveAndEnabled()) return false;
    color = t->color;
    return true;
}

}  // namespace hunt
