#pragma once
#include "engine/physics/Collider.h"

namespace hunt {

// A static triangle mesh given by code (or, small, in a scene file: `vertices` and `triangles`
// as index triples), or a height grid as its alternative. Always static: a Rigidbody above it
// does not move it.
class MeshCollider : public Collider {
    HUNT_COMPONENT(MeshCollider)
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    // Heights along +X (columns) and +Z (rows), heights[row * columns + column]; sample (0, 0)
    // at the object's origin plus center. Replaces the triangles until setMesh.
    void setHeightfield(int columns, int rows, float cellSizeX, float cellSizeZ, std::vector<float> heights);
    bool isHeightfield() const { return !heightfield_.heights.empty(); }

    static void describe(TypeBuilder<MeshCollider>& t);

protected:
    ShapeDesc makeShape(Vector3 scale) const override;
    void shapeKey(std::vector<float>& key) const override;

private:
    ShapeDesc heightfield_;
    int revision_ = 0;
};

}  // namespace hunt
