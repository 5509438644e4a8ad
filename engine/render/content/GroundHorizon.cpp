#include "engine/render/content/GroundHorizon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/render/content/GridLod.h"

namespace hunt {

namespace {
constexpr float kSqrt2 = 1.41421356f;
// A slope too low to be an answer: no block said anything.
constexpr float kNoSlope = -std::numeric_limits<float>::infinity();
}  // namespace

GroundHorizon::GroundHorizon(std::shared_ptr<const HeightGrid> heights) {
    if (!heights) return;
    const HeightGrid& grid = *heights;
    if (grid.columns < 2 || grid.rows < 2 || grid.heights.size() < size_t(grid.columns) * size_t(grid.rows) ||
        !(grid.cellSize > 0))
        return;
    origin_ = grid.origin;
    blockSize_ = grid.cellSize * kBlockCells;
    width_ = grid.width();
    depth_ = grid.depth();
    blocksX_ = (grid.columns - 2) / kBlockCells + 1;
    blocksZ_ = (grid.rows - 2) / kBlockCells + 1;
    const size_t count = size_t(blocksX_) * size_t(blocksZ_);
    std::vector<float> low(count, std::numeric_limits<float>::infinity());
    grid_ = std::move(heights);
    lowest_ = std::numeric_limits<float>::infinity();
    // A sample on a block's edge belongs to the blocks on both sides.
    for (int z = 0; z < grid.rows; ++z) {
        for (int x = 0; x < grid.columns; ++x) {
            const float h = grid.origin.y + grid.at(x, z);
            lowest_ = std::min(lowest_, h);
            const int bx1 = std::min(x / kBlockCells, blocksX_ - 1), bz1 = std::min(z / kBlockCells, blocksZ_ - 1);
            const int bx0 = x % kBlockCells == 0 ? std::clamp(x / kBlockCells - 1, 0, bx1) : bx1;
            const int bz0 = z % kBlockCells == 0 ? std::clamp(z / kBlockCells - 1, 0, bz1) : bz1;
            for (int bz = bz0; bz <= bz1; ++bz)
                for (int bx = bx0; bx <= bx1; ++bx) {
                    const size_t i = size_t(bz) * size_t(blocksX_) + size_t(bx);
                    low[i] = std::min(low[i], h);
                }
        }
    }
    floor_.assign(count, 0);
    for (int bz = 0; bz < blocksZ_; ++bz) {
        for (int bx = 0; bx < blocksX_; ++bx) {
            float lo = std::numeric_limits<float>::infinity();
            for (int z = std::max(bz - 2, 0); z <= std::min(bz + 2, blocksZ_ - 1); ++z)
                for (int x = std::max(bx - 2, 0); x <= std::min(bx + 2, blocksX_ - 1); ++x)
                    lo = std::min(lo, low[size_t(z) * size_t(blocksX_) + size_t(x)]);
            floor_[size_t(bz) * size_t(blocksX_) + size_t(bx)] = lo;
        }
    }
}

float GroundHorizon::hiddenBelow(Vector3 eye, float fromDegrees, float toDegrees, float nearClip,
                                 float farClip) const {
    if (empty() || !(farClip > 0)) return -90;
    const float lx = eye.x - origin_.x, lz = eye.z - origin_.z;
    if (!(lx >= 0 && lz >= 0 && lx < width_ && lz < depth_)) return -90;
    // Well above everything drawn near the eye, so the ground a ray meets is past the near plane
    // (at least twice its distance away, and the plane lies nearer than that across the view).
    const float clearance = 2 * std::max(nearClip, 0.f);
    if (!(eye.y - highestNear(lx, lz, clearance, eye.y) >= clearance)) return -90;
    // A ray more than 45 degrees down meets the ground within this, and one nearer level within
    // √2 times how far out it does.
    if ((eye.y - lowest_) * kSqrt2 >= farClip) return -90;

    float span = toDegrees - fromDegrees;
    if (!(span >= 0)) span = std::fmod(span, 360.f) + 360.f;
    span = std::min(span, 360.f);
    const int steps = std::max(1, static_cast<int>(std::ceil(span / kBearingStep)));
    const float step = span / static_cast<float>(steps);
    // The lowest of each bearing's highest bound; a bearing stops once it passes that.
    float lowest = std::numeric_limits<float>::infinity();
    // Out to where the rays of one step lie a block apart, and within the far plane.
    const float limit = std::min(farClip / kSqrt2, blockSize_ / std::tan(step * 0.5f * Mathf::Deg2Rad));
    for (int k = 0; k < steps; ++k) {
        const float slope = walk(eye, fromDegrees + (static_cast<float>(k) + 0.5f) * step, limit, lowest);
        lowest = std::min(lowest, slope);
        if (lowest == kNoSlope) return -90;
    }
    // Steeper than 45 degrees the ray's length past the near plane is not bounded as above.
    return std::min(std::atan(lowest) * Mathf::Rad2Deg, 45.f);
}

float GroundHorizon::highestNear(float lx, float lz, float radius, float eyeHeight) const {
    // The samples at the corners of the cells within `reach` of the point.
    auto highest = [&](float reach, float* lowest) {
        const float c = grid_->cellSize;
        const int x0 = std::clamp(static_cast<int>(std::floor((lx - reach) / c)), 0, grid_->columns - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((lz - reach) / c)), 0, grid_->rows - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((lx + reach) / c)) + 1, 0, grid_->columns - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((lz + reach) / c)) + 1, 0, grid_->rows - 1);
        float high = -std::numeric_limits<float>::infinity(), low = -high;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float h = grid_->origin.y + grid_->at(x, z);
                high = std::max(high, h);
                low = std::min(low, h);
            }
        if (lowest) *lowest = low;
        return high;
    };
    // Ground this near the eye is drawn at full detail, a triangle within a cell, when GridLod
    // gives its chunks level 0 from here; otherwise a level's triangle may reach a block away.
    float low = 0;
    const float high = highest(radius, &low);
    const float reach = radius + grid_->cellSize * 1.5f;
    const float farthest = std::sqrt(2 * reach * reach + (eyeHeight - low) * (eyeHeight - low));
    if (GridLod::levelFor(farthest, grid_->cellSize) == 0) return high;
    return highest(radius + blockSize_, nullptr);
}

float GroundHorizon::walk(Vector3 eye, float bearingDegrees, float limit, float enough) const {
    const float dx = std::sin(bearingDegrees * Mathf::Deg2Rad), dz = std::cos(bearingDegrees * Mathf::Deg2Rad);
    const float lx = eye.x - origin_.x, lz = eye.z - origin_.z;
    // Where the bearing leaves the grid's square.
    float leave = limit;
    if (dx > 1e-9f) leave = std::min(leave, (width_ - lx) / dx);
    if (dx < -1e-9f) leave = std::min(leave, -lx / dx);
    if (dz > 1e-9f) leave = std::min(leave, (depth_ - lz) / dz);
    if (dz < -1e-9f) leave = std::min(leave, -lz / dz);
    int bx = std::min(static_cast<int>(lx / blockSize_), blocksX_ - 1);
    int bz = std::min(static_cast<int>(lz / blockSize_), blocksZ_ - 1);
    const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float deltaX = std::abs(dx) > 1e-9f ? blockSize_ / std::abs(dx) : inf;
    const float deltaZ = std::abs(dz) > 1e-9f ? blockSize_ / std::abs(dz) : inf;
    float nextX = std::abs(dx) > 1e-9f ? ((dx > 0 ? float(bx + 1) : float(bx)) * blockSize_ - lx) / dx : inf;
    float nextZ = std::abs(dz) > 1e-9f ? ((dz > 0 ? float(bz + 1) : float(bz)) * blockSize_ - lz) / dz : inf;
    float best = kNoSlope;
    float entry = 0;
    while (entry < leave && bx >= 0 && bz >= 0 && bx < blocksX_ && bz < blocksZ_) {
        const float exit = std::min({nextX, nextZ, leave});
        const float rise = floor_[size_t(bz) * size_t(blocksX_) + size_t(bx)] - eye.y;
        // Somewhere in this block the bearing's rays at this slope or lower are under the ground:
        // the nearest point for ground above the eye, the furthest for ground below it.
        if (rise > 0 && entry > 0) best = std::max(best, rise / entry);
        else if (rise <= 0 && exit > 0) best = std::max(best, rise / exit);
        if (best >= enough) return best;
        entry = exit;
        if (nextX < nextZ) {
            bx += stepX;
            nextX += deltaX;
        } else {
            bz += stepZ;
            nextZ += deltaZ;
        }
    }
    return best;
}

}  // namespace hunt
