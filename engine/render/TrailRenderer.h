#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hunt {

// A ribbon left behind a moving object. Every animate phase the object's position is added when
// it has moved at least minVertexDistance from the last point; points older than `time` seconds
// (game time) drop off the tail. The head of the ribbon is always the object's position.
class TrailRenderer : public Component {
    HUNT_COMPONENT(TrailRenderer)
public:
    ~TrailRenderer() override;

    float time = 1;  // seconds a point lasts
    float startWidth = 0.1f, endWidth = 0.0f;
    Color startColor = Color::white(), endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool additive = false;

    struct Point {
        Vector3 position;
        float age = 0;
    };
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    void clear() { points_.clear(); }

    // The render system's animate phase.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<TrailRenderer>& t);

private:
    std::vector<Point> points_;
};

}  // namespace hunt
