/*
 * Builds a camera's projection matrix, orthographic or perspective, for a given width-to-height
 * ratio.
 */
#include "engine/render/RenderFrame.h"

namespace hunt {

Matrix4 RenderCamera::projectionMatrix(float aspect) const {
    if (orthographic) {
        // Size 5 at aspect 2 spans -10 to 10 across and -5 to 5 up.
        float h = orthographicSize, w = h * aspect;
        return Matrix4::orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return Matrix4::perspective(fieldOfView, aspect, nearClip, farClip);
}

}  // namespace hunt
