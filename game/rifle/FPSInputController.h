#pragma once
#include "engine/core/GameObject.h"

class FPSController;
class GunHanddle;

// The desktop mapping: the input kit's axes, buttons and keys to the look controller and the
// rifle front-end on the same object.
class FPSInputController : public hunt::Component {
    HUNT_COMPONENT(FPSInputController)
public:
    hunt::Ref<GunHanddle> gunHanddle;
    hunt::Ref<FPSController> FPSmotor;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void describe(hunt::TypeBuilder<FPSInputController>& t);
};
