#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace hunt {

// A ribbon through given points, in world space or (useWorldSpace false) in the object's space.
class LineRenderer : public Component {
    HUNT_COMPONENT(LineRenderer)
public:
    ~LineRenderer() override;

    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();
    bool additive = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n);  // new points at the origin
    void setPosition(int index, Vector3 p);  // ignored outside 0..positionCount-1
    Vector3 getPosition(int index) const;
    // The points in world space, the first again at the end when looping.
    void worldPoints(std::vector<Vector3>& out) const;

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<LineRenderer>& t);
};

}  // namespace hunt
