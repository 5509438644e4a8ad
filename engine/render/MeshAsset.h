#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/render/Mesh.h"
#include "engine/render/content/MeshFactory.h"

namespace hunt {

// A mesh that mesh filters and skinned renderers name. Primitives by name ("Box", "Sphere",
// "Capsule", "Cylinder", "Cone", "Plane", "Quad") share one mesh per primitive.
class MeshAsset : public Asset {
    HUNT_ASSET("Mesh")
public:
    MeshAsset();
    explicit MeshAsset(Mesh mesh);
    explicit MeshAsset(std::shared_ptr<const Mesh> mesh);

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    Bounds bounds() const { return mesh_->bounds(); }

    static std::optional<Primitive> primitiveNamed(std::string_view name);
    static std::unique_ptr<MeshAsset> primitive(std::string_view name);  // null for other names

private:
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace hunt
