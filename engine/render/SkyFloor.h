#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/render/RenderFrame.h"

namespace hunt {

class GroundHorizon;

// How far down a camera's sky needs drawing: the frame's own SkySettings::lowestElevation, raised
// to where the opaque ground the camera draws (RenderFrame::grounds) is sure to cover everything
// below. A sky drawn after the ground still costs a software rasteriser for every covered pixel
// it is tested against; this leaves those under the ground's horizon out.
class SkyFloor {
public:
    // In degrees of elevation; the frame's own floor for an orthographic camera or when no ground
    // can say. Asked again with the same eye, view and ground, it answers from the last time.
    float of(const RenderFrame& frame, const RenderCamera& cam, float aspect);

    // The bearings (degrees clockwise from +Z seen from above) a perspective camera's view spans,
    // `from` up to `to`; false when the view holds the straight up or down, and so every bearing.
    static bool viewBearings(const RenderCamera& cam, float aspect, float& from, float& to);

private:
    float ofGround(const GroundCover& ground, const RenderCamera& cam, float from, float to);

    struct Memo {
        std::shared_ptr<const GroundHorizon> horizon;  // held, so a new ground is never taken for it
        Vector3 eye;
        float from = 0, to = 0, nearClip = 0, farClip = 0;
        float answer = -90;
    } memo_;
};

}  // namespace hunt
