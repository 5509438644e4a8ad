/*
 * Factory functions for shape descriptions: each starts from a default ShapeDesc, sets the type
 * tag and fills in the fields that go with it, leaving the others at their header defaults.
 * Arguments are stored as given.
 */
#include "engine/physics/world/ShapeDesc.h"

#include <utility>

namespace hunt {

ShapeDesc ShapeDesc::box(Vector3 halfExtents, Vector3 center) {
    ShapeDesc d;
    d.type = ShapeType::Box;
    d.halfExtents = halfExtents;
    d.center = center;
    return d;
}

ShapeDesc ShapeDesc::sphere(float radius, Vector3 center) {
    ShapeDesc d;
    d.type = ShapeType::Sphere;
    d.radius = radius;
    d.center = center;
    return d;
}

ShapeDesc ShapeDesc::capsule(float radius, float height, int axis, Vector3 center) {
    ShapeDesc d;
    d.type = ShapeType::Capsule;
    d.radius = radius;
    d.height = height;
    d.axis = axis;
    d.center = center;
    return d;
}

// Takes no center, so the default one stays. The arrays come by value and are moved on.
ShapeDesc ShapeDesc::triangleMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    ShapeDesc d;
    d.type = ShapeType::TriangleMesh;
    d.vertices = std::move(vertices);
    d.indices = std::move(indices);
    return d;
}

ShapeDesc ShapeDesc::heightfield(int columns, int rows, float cellSizeX, float cellSizeZ,
                                 std::vector<float> heights) {
    ShapeDesc d;
    d.type = ShapeType::Heightfield;
    d.columns = columns;
    d.rows = rows;
    d.cellSizeX = cellSizeX;
    d.cellSizeZ = cellSizeZ;
    // Row by row: 3 columns and 2 rows take 6 heights, sample (2, 1) being heights[5].
    d.heights = std::move(heights);
    return d;
}

}  // namespace hunt
