/*
 * Copies NormalCam's field of view to this object's own camera on every update; if either camera
 * is absent, nothing changes.
 */
#include "game/rifle/ThermalCamView.h"

using namespace hunt;

void ThermalCamView::update() {
    auto* own = getComponent<Camera>();
    if (own && NormalCam) own->fieldOfView = NormalCam->fieldOfView;
}

void ThermalCamView::describe(TypeBuilder<ThermalCamView>& t) { t.field("NormalCam", &ThermalCamView::NormalCam); }
