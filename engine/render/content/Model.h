#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Mesh.h"

namespace hunt {

// One named piece of a model: a mesh placed relative to its parent part (or the model root).
struct ModelPart {
    std::string name;
    std::shared_ptr<const Mesh> mesh;
    int parent = -1;  // index of the parent part, -1 for the model root
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    Color color = Color::white();
};

// A hierarchy of coloured primitives (an animal, a rifle, a tree, a hut). The game turns parts
// into child objects; static scenery bakes the whole model into one mesh.
struct Model {
    std::string name;
    std::vector<ModelPart> parts;

    // Index of the part with that name, or -1.
    int find(const std::string& partName) const;
    // Part-to-model matrix, through the parent chain.
    Matrix4 partMatrix(int index) const;
    // Every part transformed into model space with its colour baked into the vertex colours.
    Mesh merged() const;
    size_t triangleCount() const;
};

}  // namespace hunt
