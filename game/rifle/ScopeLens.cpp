#include "game/rifle/ScopeLens.h"

#include <cmath>

#include "engine/render/Renderer.h"

using namespace hunt;

void ScopeLens::lateUpdate() {
    Renderer* glass = getComponent<Renderer>();
    if (!glass) return;
    const bool raised = Overlay && Overlay->activeInHierarchy() && ViewCamera && ViewCamera->isActiveAndEnabled();
    if (glass->enabled() != raised) glass->setEnabled(raised);
    if (!raised) return;
    // The round field is as tall as the screen: its rim is half the field of view off the axis.
    // A little wider, so the overlay's black covers the glass's own rim.
    const float distance = ViewCamera->nearClipPlane * 1.25f;
    const float radius = distance * std::tan(ViewCamera->fieldOfView * 0.5f * 0.01745329f) * 1.05f;
    transform()->setLocalPosition({0, 0, distance});
    transform()->setLocalRotation(Quaternion::identity());
    transform()->setLocalScale({radius, radius, radius});
}

void ScopeLens::describe(TypeBuilder<ScopeLens>& t) {
    t.field("Overlay", &ScopeLens::Overlay).field("ViewCamera", &ScopeLens::ViewCamera);
}
