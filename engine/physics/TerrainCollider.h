#pragma once
#include <memory>

#include "engine/math/HeightGrid.h"
#include "engine/physics/Collider.h"

namespace hunt {

// The seeded ground a TerrainRenderer with the same values draws: when `enabled`, the collider
// makes its grid from these at creation, sample for sample the same as the drawing's.
struct TerrainSeed {
    HUNT_RECORD(TerrainSeed)
    bool enabled = false;
    int seed = 1;
    float size = 200;
    int resolution = 129;
    float heightScale = 20;
    float featureSize = 60;
    int octaves = 5;
    // The layout over the noise, as the terrain renderer's fields of the same names.
    float basinRadius = 0, rimWidth = 30, rimHeight = 0, floorFlatness = 0.7f;
    float lakeX = 0, lakeZ = 0, lakeRadius = 0, lakeDepth = 3;
    static void describe(TypeBuilder<TerrainSeed>& t);
};

// A height grid: `columns` samples along +X and `rows` along +Z, `cellSize` metres apart,
// heights[row * columns + column] in metres; sample (0, 0) sits at the object's position plus
// `center`. Set by code (setHeights), in a scene file, or from a seed; a grid whose heights do not
// match its size is flat.
class TerrainCollider : public Collider {
    HUNT_COMPONENT(TerrainCollider)
public:
    int columns = 2;
    int rows = 2;
    float cellSize = 1;
    std::vector<float> heights;
    TerrainSeed generated;

    void awake() override;
    void setHeights(int columns, int rows, float cellSize, std::vector<float> heights);
    // The ground height under a world point from the grid (bilinear), or the object's height off the grid.
    float sampleHeight(Vector3 worldPoint) const;

    static void describe(TypeBuilder<TerrainCollider>& t);

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;

private:
    int revision_ = 0;
    std::shared_ptr<const HeightGrid> gridSource_;  // held for a drawing of the same ground
};

}  // namespace hunt
