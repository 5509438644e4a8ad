/*
 * Places its object at the viewing camera's position plus an offset, choosing the camera anew on
 * each call.
 */
#include "engine/render/FollowCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace hunt {

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) { t.field("offset", &FollowCamera::offset); }

Camera* FollowCamera::viewingCamera() const {
    if (Camera* main = Camera::main()) return main;
    const auto& cameras = Camera::allCameras();
    const int layer = gameObject()->layer();
    // Cameras are sorted by depth, so walking backwards meets the one drawn last first.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->cullingMask() >> layer & 1u) return *it;
    return nullptr;
}

void FollowCamera::lateUpdate() {
    if (Camera* c = viewingCamera()) transform()->setPosition(c->transform()->position() + offset);
}

}  // namespace hunt
