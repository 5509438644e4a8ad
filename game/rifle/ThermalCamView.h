#pragma once
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

// Keeps the thermal camera on this object at the scope camera's field of view, so the thermal
// picture zooms with the scope.
class ThermalCamView : public hunt::Component {
    HUNT_COMPONENT(ThermalCamView)
public:
    hunt::Ref<hunt::Camera> NormalCam;

    void update() override;
    static void describe(hunt::TypeBuilder<ThermalCamView>& t);
};
