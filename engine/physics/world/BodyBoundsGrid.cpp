#include "engine/physics/world/BodyBoundsGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hunt {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// A box covering more cells than this is tried for every segment instead.
constexpr int kMaxCellsPerBody = 16;
// Cells along the grid's longer side, at most.
constexpr int kMaxCellsPerAxis = 128;
// Boxes update() may move out of their cells into the list tried for every segment before the
// next rebuild.
constexpr int kMaxMovedOut = 16;
// How far, in cells, a segment's span over a row is widened against rounding.
constexpr float kSpanPad = 0.01f;

// The cell a position (in cells from the grid's first corner) falls in, clamped to the grid.
// (Clamped to 0 first, so that truncation is the floor.)
inline int cellOf(float cells, int count) { return int(std::clamp(cells, 0.0f, float(count - 1))); }

inline float largest(Vector3 v) { return std::max(std::max(std::fabs(v.x), std::fabs(v.y)), std::fabs(v.z)); }

}  // namespace

BodyBoundsGrid::Entry BodyBoundsGrid::entryOf(const Body& b) {
    Entry e{b.box.min, b.box.max, b.layers, b.trigger};
    // Widened for the exact tests' own tolerance (a hit may lie a hair outside the box)
    // and for rounding far from the origin; a box without finite bounds covers everything.
    bool finite = true;
    for (int a = 0; a < 3; ++a) {
        if (!std::isfinite(e.min[a]) || !std::isfinite(e.max[a]) || !(e.min[a] <= e.max[a])) finite = false;
    }
    if (!finite) {
        e.min = {-kInf, -kInf, -kInf};
        e.max = {kInf, kInf, kInf};
    } else {
        const float pad = 0.01f + 1e-5f * std::max(largest(e.min), largest(e.max));
        e.min -= Vector3{pad, pad, pad};
        e.max += Vector3{pad, pad, pad};
    }
    return e;
}

// The cells a finite entry covers; none (x1 < x0) when it covers too many to be kept in them.
BodyBoundsGrid::Span BodyBoundsGrid::spanOf(const Entry& e) const {
    const Span cells{cellOf((e.min.x - originX_) * invCell_, cellsX_), cellOf((e.max.x - originX_) * invCell_, cellsX_),
                     cellOf((e.min.z - originZ_) * invCell_, cellsZ_), cellOf((e.max.z - originZ_) * invCell_, cellsZ_)};
    if ((cells.x1 - cells.x0 + 1) * (cells.z1 - cells.z0 + 1) > kMaxCellsPerBody) return {0, -1, 0, -1};
    return cells;
}

void BodyBoundsGrid::rebuild(const std::vector<Body>& bodies) {
    bodies_ = bodies;
    entries_.clear();
    cellStart_.clear();
    cellEntries_.clear();
    wide_.clear();
    cellsX_ = cellsZ_ = 0;
    min_ = {kInf, kInf, kInf};
    max_ = {-kInf, -kInf, -kInf};
    for (const Body& b : bodies) {
        const Entry e = entryOf(b);
        if (std::isfinite(e.min.x)) {
            min_ = {std::min(min_.x, e.min.x), std::min(min_.y, e.min.y), std::min(min_.z, e.min.z)};
            max_ = {std::max(max_.x, e.max.x), std::max(max_.y, e.max.y), std::max(max_.z, e.max.z)};
        }
        entries_.push_back(e);
    }
    spans_.clear();
    movedOut_ = 0;
    if (entries_.empty()) return;

    // About two cells a side for each body's square root, so a cell holds a body or two.
    const float spanX = std::max(max_.x - min_.x, 0.0f), spanZ = std::max(max_.z - min_.z, 0.0f);
    const int target = std::clamp(int(std::ceil(2.0f * std::sqrt(float(entries_.size())))), 1, kMaxCellsPerAxis);
    cellSize_ = std::max(std::max(spanX, spanZ) / float(target), 1e-3f);
    invCell_ = 1.0f / cellSize_;
    originX_ = std::isfinite(min_.x) ? min_.x : 0;  // not so when no box is finite: no cell holds one
    originZ_ = std::isfinite(min_.z) ? min_.z : 0;
    cellsX_ = std::clamp(int(spanX * invCell_) + 1, 1, kMaxCellsPerAxis + 1);
    cellsZ_ = std::clamp(int(spanZ * invCell_) + 1, 1, kMaxCellsPerAxis + 1);

    // Room for the most cells and cell entries this many boxes can take, so that boxes moving
    // about never make a later rebuild allocate.
    cellStart_.reserve(size_t(target + 1) * size_t(target + 1) + 1);
    cellEntries_.reserve(entries_.size() * kMaxCellsPerBody);
    // Counted, then placed: cellStart_ holds each cell's count first, then where its run starts.
    spans_.resize(entries_.size());
    cellStart_.assign(size_t(cellsX_) * cellsZ_ + 1, 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        Span& s = spans_[i];
        s = std::isfinite(e.min.x) ? spanOf(e) : Span{0, -1, 0, -1};
        if (s.x1 < s.x0) {
            wide_.push_back(uint32_t(i));
            continue;
        }
        for (int z = s.z0; z <= s.z1; ++z)
            for (int x = s.x0; x <= s.x1; ++x) cellStart_[size_t(z) * cellsX_ + x + 1]++;
    }
    wide_.reserve(wide_.size() + kMaxMovedOut);  // update() allocates nothing
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellEntries_.resize(cellStart_.back());
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Span& s = spans_[i];
        for (int z = s.z0; z <= s.z1; ++z)
            for (int x = s.x0; x <= s.x1; ++x) cellEntries_[fill_[size_t(z) * cellsX_ + x]++] = uint32_t(i);
    }
}

bool BodyBoundsGrid::update(size_t i, const Body& body) {
    if (i >= spans_.size()) return false;
    const Span& old = spans_[i];
    const Entry e = entryOf(body);
    // A box that stays in the same cells and, across the ground, inside the box around them all
    // (the cells and visit()'s early answers are laid out from it; its heights are not used) is
    // changed in place. One tried for every segment (wide_, which visit() tries before any early
    // answer) stays there. Another moves there, a few of them between rebuilds; the cells it
    // leaves still name it, so visit() may try it twice, which changes no answer.
    bool inPlace = old.x1 < old.x0;
    if (!inPlace && std::isfinite(e.min.x) && e.min.x >= min_.x && e.max.x <= max_.x && e.min.z >= min_.z &&
        e.max.z <= max_.z) {
        const Span now = spanOf(e);
        inPlace = now.x0 == old.x0 && now.x1 == old.x1 && now.z0 == old.z0 && now.z1 == old.z1;
    }
    if (!inPlace) {
        if (movedOut_ >= kMaxMovedOut) return false;
        ++movedOut_;
        spans_[i] = {0, -1, 0, -1};
        wide_.push_back(uint32_t(i));
    }
    entries_[i] = e;
    bodies_[i] = body;
    return true;
}

bool BodyBoundsGrid::touches(const Entry& e, const Segment& s) {
    float t0 = 0, t1 = 1;
    for (int a = 0; a < 3; ++a) {
        const float lo = e.min[a] - s.pad, hi = e.max[a] + s.pad;
        if (s.d[a] == 0) {
            if (s.from[a] < lo || s.from[a] > hi) return false;
            continue;
        }
        float ta = (lo - s.from[a]) * s.invD[a], tb = (hi - s.from[a]) * s.invD[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

bool BodyBoundsGrid::touchesTurned(const Body& b, const Segment& s) {
    // The segment in the box's own frame, then slabs against its half sizes.
    const Vector3 rel = s.from - b.center;
    // Widened as the axis-aligned boxes are, and by the segment's own rounding.
    const float grow = 0.01f + 1e-5f * (largest(b.center) + largest(b.half)) + s.pad;
    float t0 = 0, t1 = 1;
    for (int a = 0; a < 3; ++a) {
        const float start = Vector3::dot(rel, b.axes[a]), d = Vector3::dot(s.d, b.axes[a]);
        const float half = b.half[a] + grow;
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(start) > half) return false;
            continue;
        }
        float ta = (-half - start) / d, tb = (half - start) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

template <class Seen>
bool BodyBoundsGrid::visit(Vector3 from, Vector3 to, uint32_t mask, bool hitTriggers, Seen&& found) const {
    if (entries_.empty()) return false;
    // Rounding of the segment's own coordinates, far from the origin, widens every box a little more.
    Segment s;
    s.from = from;
    s.d = to - from;
    s.invD = {s.d.x != 0 ? 1 / s.d.x : 0, s.d.y != 0 ? 1 / s.d.y : 0, s.d.z != 0 ? 1 / s.d.z : 0};
    s.pad = 1e-5f * std::max(largest(from), largest(to));
    const float pad = s.pad;
    const Vector3 d = s.d, invD = s.invD;
    // The segment's own box, widened as every box is: a box apart from it on any axis is not
    // touched, which is far cheaper to see than the slabs.
    const Vector3 low{std::min(from.x, to.x) - pad, std::min(from.y, to.y) - pad, std::min(from.z, to.z) - pad};
    const Vector3 high{std::max(from.x, to.x) + pad, std::max(from.y, to.y) + pad, std::max(from.z, to.z) + pad};
    auto seen = [&](uint32_t i) {
        const Entry& e = entries_[i];
        if (e.max.x < low.x || e.min.x > high.x || e.max.z < low.z || e.min.z > high.z || e.max.y < low.y ||
            e.min.y > high.y)
            return false;
        if ((e.layers & mask) == 0 || (!hitTriggers && e.trigger) || !touches(e, s)) return false;
        if (bodies_[i].turned && !touchesTurned(bodies_[i], s)) return false;
        return found(i);
    };
    for (uint32_t i : wide_)
        if (seen(i)) return true;
    if (cellEntries_.empty()) return false;

    // Row by row over the Z rows the segment spans, the X cells of its stretch in each.
    const float lowZ = std::min(from.z, to.z) - pad, highZ = std::max(from.z, to.z) + pad;
    if (highZ < min_.z || lowZ > max_.z) return false;
    if (std::max(from.x, to.x) + pad < min_.x || std::min(from.x, to.x) - pad > max_.x) return false;
    const int z0 = cellOf((lowZ - originZ_) * invCell_ - kSpanPad, cellsZ_);
    const int z1 = cellOf((highZ - originZ_) * invCell_ + kSpanPad, cellsZ_);
    for (int z = z0; z <= z1; ++z) {
        float t0 = 0, t1 = 1;
        if (d.z != 0) {
            const float rowLow = originZ_ + (float(z) - kSpanPad) * cellSize_ - pad;
            const float rowHigh = originZ_ + (float(z + 1) + kSpanPad) * cellSize_ + pad;
            float ta = (rowLow - from.z) * invD.z, tb = (rowHigh - from.z) * invD.z;
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) continue;
        }
        const float xa = from.x + d.x * t0, xb = from.x + d.x * t1;
        const float lowX = std::min(xa, xb) - pad, highX = std::max(xa, xb) + pad;
        const int x0 = cellOf((lowX - originX_) * invCell_ - kSpanPad, cellsX_);
        const int x1 = cellOf((highX - originX_) * invCell_ + kSpanPad, cellsX_);
        const size_t rowStart = size_t(z) * cellsX_;
        for (uint32_t k = cellStart_[rowStart + x0], end = cellStart_[rowStart + x1 + 1]; k < end; ++k)
            if (seen(cellEntries_[k])) return true;
    }
    return false;
}

bool BodyBoundsGrid::mayMeet(Vector3 from, Vector3 to, uint32_t mask, bool hitTriggers) const {
    return visit(from, to, mask, hitTriggers, [](uint32_t) { return true; });
}

void BodyBoundsGrid::gather(Vector3 from, Vector3 to, uint32_t mask, bool hitTriggers,
                            std::vector<uint32_t>& ids) const {
    ids.clear();
    visit(from, to, mask, hitTriggers, [&](uint32_t i) {
        // A body may sit in more than one of the cells passed; there are few.
        const uint32_t id = bodies_[i].id;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        return false;
    });
}

}  // namespace hunt
