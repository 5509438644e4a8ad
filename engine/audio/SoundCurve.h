#pragma once
#include <utility>
#include <vector>

namespace hunt {

// A value over time: points of (seconds from the layer's start, value), held flat before the first
// point and after the last. Frequencies glide geometrically between points (equal steps in
// pitch), everything else linearly.
class SoundCurve {
public:
    SoundCurve() = default;
    explicit SoundCurve(float constant) : points_{{0.0f, constant}} {}
    SoundCurve(std::vector<std::pair<float, float>> points, bool geometric)
        : points_(std::move(points)), geometric_(geometric) {}

    float at(float t) const;
    bool empty() const { return points_.empty(); }
    const std::vector<std::pair<float, float>>& points() const { return points_; }
    float maxValue() const;

private:
    std::vector<std::pair<float, float>> points_;
    bool geometric_ = false;
};

}  // namespace hunt
