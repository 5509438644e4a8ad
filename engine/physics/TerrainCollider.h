#pragma once
#include "engine/physics/Collider.h"

namespace hunt {

// A height grid: `columns` samples along +X and `rows` along +Z, `cellSize` metres apart,
// heights[row * columns + column] in metres; sample (0, 0) sits at the object's position. Set by
// code (setHeights) or in a scene file; a grid whose heights do not match its size is flat.
class TerrainCollider : public Collider {
    HUNT_COMPONENT(TerrainCollider)
public:
    int columns = 2;
    int rows = 2;
    float cellSize = 1;
    std::vector<float> heights;

    void setHeights(int columns, int rows, float cellSize, std::vector<float> heights);
    // The ground height under a world point from the grid (bilinear), or the object's height off the grid.
    float sampleHeight(Vector3 worldPoint) const;

    static void describe(TypeBuilder<TerrainCollider>& t);

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;

private:
    int revision_ = 0;
};

}  // namespace hunt
