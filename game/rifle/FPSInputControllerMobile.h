#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/rifle/TouchScreenVal.h"

class FPSController;
class GunHanddle;

// The touch mapping: on-screen areas for looking, walking, firing, zooming, jumping and holding
// the breath. It runs when the device has a touch screen (or the game was started for touch)
// and then shows the touch panel and stands the desktop mapping down.
class FPSInputControllerMobile : public hunt::Component {
    HUNT_COMPONENT(FPSInputControllerMobile)
public:
    hunt::Ref<GunHanddle> gunHanddle;
    hunt::Ref<FPSController> FPSmotor;
    TouchScreenVal touchMove;
    TouchScreenVal touchAim;
    TouchScreenVal touchShoot;
    TouchScreenVal touchZoom;
    TouchScreenVal touchJump;
    TouchScreenVal touchBreath;
    hunt::Ref<hunt::Image> ImgButton;
    float TouchSensMult = 0.05f;
    // The on-screen buttons and areas, shown only for touch.
    hunt::Ref<hunt::GameObject> touchPanel;

    void awake() override;
    void start() override;
    void update() override;

    static void describe(hunt::TypeBuilder<FPSInputControllerMobile>& t);

private:
    void drawMoveArea(hunt::Vector2 screen);
};
