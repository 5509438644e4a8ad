#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace hunt {

enum class ShapeType { Box, Sphere, Capsule, TriangleMesh, Heightfield };

// What a body's collision shape is, in the body's local space. `center` shifts the shape from the
// body's pose (a dynamic body turns about it: it is the centre of mass).
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    Vector3 center{};

    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                     // sphere, capsule
    float height = 2.0f;                     // capsule: full height, caps included
    int axis = 1;                            // capsule: 0 = X, 1 = Y, 2 = Z

    // Static triangle mesh: triangles as index triples into vertices.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    // Heightfield: columns along +X, rows along +Z, heights[row * columns + column]; sample (0, 0)
    // sits at the local origin (plus center). The world keeps its own copy alive.
    int columns = 0;
    int rows = 0;
    float cellSizeX = 1.0f;
    float cellSizeZ = 1.0f;
    std::vector<float> heights;

    static ShapeDesc box(Vector3 halfExtents, Vector3 center = {});
    static ShapeDesc sphere(float radius, Vector3 center = {});
    static ShapeDesc capsule(float radius, float height, int axis = 1, Vector3 center = {});
    static ShapeDesc triangleMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    static ShapeDesc heightfield(int columns, int rows, float cellSizeX, float cellSizeZ,
                                 std::vector<float> heights);
};

}  // namespace hunt
