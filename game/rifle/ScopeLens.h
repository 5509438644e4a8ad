#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

// The eyepiece's glass seen through the raised scope: the renderer on this object (a child of the
// head camera) is on only while the scope's overlay shows, just beyond the camera's near plane,
// as wide as the round field at the camera's field of view as it zooms. Its material is the
// scope glass the environment gives the sky's reflection to.
class ScopeLens : public hunt::Component {
    HUNT_COMPONENT(ScopeLens)
public:
    hunt::Ref<hunt::GameObject> Overlay;  // the scope's overlay: shown while the scope is raised
    hunt::Ref<hunt::Camera> ViewCamera;   // the camera the glass sits in front of

    void lateUpdate() override;
    static void describe(hunt::TypeBuilder<ScopeLens>& t);
};
