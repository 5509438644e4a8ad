#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace hunt {

enum class Primitive { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

// Procedural primitives, centred on the origin, with normals and uvs. Sizes follow the usual
// engine defaults: unit box, sphere of diameter 1, capsule and cylinder 2 tall and 1 across,
// cone 1 tall with base diameter 1, plane 10x10 facing up, quad 1x1 facing -Z (seen from a
// camera looking along +Z).
class MeshFactory {
public:
    static Mesh box(Vector3 size = Vector3::one());
    static Mesh sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                        int rings = 16);
    static Mesh cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static Mesh plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
    static Mesh quad(float width = 1.0f, float height = 1.0f);

    static Mesh create(Primitive p);
    // One shared instance per primitive at default size, so that many objects use one GPU copy.
    static std::shared_ptr<const Mesh> shared(Primitive p);

    // Swaps triangle corners so every triangle faces the way its vertex normals point.
    static void orientToNormals(Mesh& mesh);
};

}  // namespace hunt
