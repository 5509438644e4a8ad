#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace hunt {

class Camera;

// Keeps its object at the viewing camera, `offset` away in world axes, from its first frame and
// after every frame's updates: weather that falls round whoever looks, wherever they walk. Its rotation is left
// alone. The viewing camera is the main camera (tagged "MainCamera"), or when none is enabled,
// the enabled camera drawn last that sees the object's layer; with none at all the object stays.
class FollowCamera : public Component {
    HUNT_COMPONENT(FollowCamera)
public:
    Vector3 offset;

    // The camera the object would follow now, or null.
    Camera* viewingCamera() const;
    void start() override { lateUpdate(); }
    void lateUpdate() override;
    static void describe(TypeBuilder<FollowCamera>& t);
};

}  // namespace hunt
