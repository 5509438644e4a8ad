#pragma once
#include <memory>
#include <string>

#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/Model.h"

namespace hunt {

// Assembles a Model from primitives:
//   Model deer = ModelBuilder("Deer")
//       .part("Body", Primitive::Capsule, {0, 1, 0}, Quaternion::euler(90, 0, 0), {0.6f, 0.5f, 0.6f}, brown)
//       .part("Head", Primitive::Sphere, {0, 0.4f, 0.9f}, {}, {0.35f, 0.35f, 0.45f}, brown, "Body")
//       .build();
// A parent must be added before its children; an unknown parent name or a repeated part name is
// reported through the log and the part is attached to the root / renamed with a suffix.
class ModelBuilder {
public:
    explicit ModelBuilder(std::string name);

    ModelBuilder& part(const std::string& name, std::shared_ptr<const Mesh> mesh, Vector3 position,
                       Quaternion rotation = {}, Vector3 scale = Vector3::one(),
                       Color color = Color::white(), const std::string& parent = {});
    ModelBuilder& part(const std::string& name, Primitive primitive, Vector3 position,
                       Quaternion rotation = {}, Vector3 scale = Vector3::one(),
                       Color color = Color::white(), const std::string& parent = {});

    Model build() const { return model_; }

private:
    Model model_;
};

}  // namespace hunt
