#pragma once
#include <memory>
#include <vector>

#include "engine/math/HeightGrid.h"
#include "engine/math/Vector3.h"

namespace hunt {

// How low the sky can show past a heightfield ground: from an eye above it, looking anywhere
// within a span of bearings, every ray below the elevation hiddenBelow() gives meets the ground
// as it is drawn (at any of GridLod's levels), so the sky need not be drawn under it.
//
// Along each bearing a ray that starts above the ground and is below it further on has crossed
// it. The ground is walked in blocks of kBlockCells cells; a block's floor is the lowest sample
// within two blocks of it, which bounds from below every triangle any level draws there (a
// level's triangle spans at most one block) and the ground under every ray of the bearing's
// step (which lie within a block of it out to a block over tan(kBearingStep / 2): 2.5 km for
// blocks of 11 m; the walk stops there).
class GroundHorizon {
public:
    static constexpr int kBlockCells = 4;       // GridLod's coarsest step
    static constexpr float kBearingStep = 0.5f;  // degrees between the bearings walked

    GroundHorizon() = default;
    // The grid is held, not copied: the ground that draws it holds it already.
    explicit GroundHorizon(std::shared_ptr<const HeightGrid> grid);

    // The elevation in degrees (negative: below level) under which, from `eye` in the grid's
    // space, every bearing from `fromDegrees` to `toDegrees` (clockwise seen from above, 0 along
    // +Z, 90 along +X) sees the ground within `farClip`, never nearer than `nearClip`. -90 when it
    // cannot say: the eye is outside the grid, too close to or under the ground, or too far above
    // it for `farClip`.
    float hiddenBelow(Vector3 eye, float fromDegrees, float toDegrees, float nearClip, float farClip) const;

    bool empty() const { return blocksX_ == 0; }

private:
    // The highest slope (rise over run) under which the rays along one bearing meet the ground
    // out to `limit`; it stops early once past `enough`. Minus infinity when nothing is known.
    float walk(Vector3 eye, float bearingDegrees, float limit, float enough) const;

    // The highest sample that the ground drawn within `radius` of (lx, lz) can reach, seen from
    // an eye at `eyeHeight`.
    float highestNear(float lx, float lz, float radius, float eyeHeight) const;

    std::shared_ptr<const HeightGrid> grid_;
    Vector3 origin_;
    float blockSize_ = 0;
    float width_ = 0, depth_ = 0;
    float lowest_ = 0;
    int blocksX_ = 0, blocksZ_ = 0;
    std::vector<float> floor_;  // per block: the lowest sample within two blocks
};

}  // namespace hunt
