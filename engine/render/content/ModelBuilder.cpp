/*
 * Collects parts into one Model, turning parent names into indices as each part arrives. Both part
 * overloads return the builder for chaining, and the primitive one fetches a shared mesh and
 * forwards to the other.
 */
#include "engine/render/content/ModelBuilder.h"

#include "engine/core/Log.h"

namespace hunt {

ModelBuilder::ModelBuilder(std::string name) { model_.name = std::move(name); }

ModelBuilder& ModelBuilder::part(const std::string& name, std::shared_ptr<const Mesh> mesh,
                                 Vector3 position, Quaternion rotation, Vector3 scale, Color color,
                                 const std::string& parent) {
    ModelPart p;
    p.name = name;
    if (model_.find(name) >= 0) {
        // The suffix is the index the part is about to get: a second "Leg" added fourth becomes
        // "Leg_3".
        p.name = name + "_" + std::to_string(model_.parts.size());
        Log::warning("model " + model_.name + ": part name '" + name + "' repeated, kept as '" +
                     p.name + "'");
    }
    if (!parent.empty()) {
        // Looked up before the push, so a parent's index is always lower than its child's, as
        // Model::partMatrix requires.
        p.parent = model_.find(parent);
        if (p.parent < 0)
            Log::warning("model " + model_.name + ": part '" + name + "' names unknown parent '" +
                         parent + "', attached to the root");
    }
    p.mesh = std::move(mesh);
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    p.color = color;
    model_.parts.push_back(std::move(p));
    return *this;
}

ModelBuilder& ModelBuilder::part(const std::string& name, Primitive primitive, Vector3 position,
                                 Quaternion rotation, Vector3 scale, Color color,
                                 const std::string& parent) {
    return part(name, MeshFactory::shared(primitive), position, rotation, scale, color, parent);
}

}  // namespace hunt
