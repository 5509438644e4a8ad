#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"

class Gun;

// The rifle front-end: the input mappings and on-screen controls call it, it forwards to the
// current rifle and switches between the rifles below it.
class GunHanddle : public hunt::Component {
    HUNT_COMPONENT(GunHanddle)
public:
    hunt::Ref<hunt::Camera> FPScamera;
    std::vector<hunt::Ref<Gun>> Guns;
    int GunIndex = 0;
    hunt::Ref<Gun> CurrentGun;
    hunt::Ref<hunt::Slider> mainSlider;

    void start() override;

    void Shoot();
    void Zoom();
    void ZoomToggle();
    void Reload();
    void ZoomAdjust(int delta);
    void OffsetAdjust(hunt::Vector2 delta);
    void HoldBreath(int noiseMult);
    void SwitchGun(int index);
    void SwitchGun();
    // The current rifle's zoom buttons and slider, for on-screen controls shared by the rifles.
    void ZoomButton();
    void ZoomButton1();
    void sliderValue();

    static void describe(hunt::TypeBuilder<GunHanddle>& t);
};
