/*
 * Wraps an immutable mesh as an asset, and resolves primitive names to shared meshes from
 * MeshFactory. Each constructor shown puts a non-null mesh in place, an empty one if need be,
 * because bounds() dereferences it unchecked.
 */
#include "engine/render/MeshAsset.h"

namespace hunt {

MeshAsset::MeshAsset() : mesh_(std::make_shared<const Mesh>()) {}
MeshAsset::MeshAsset(Mesh mesh) : mesh_(std::make_shared<const Mesh>(std::move(mesh))) {}
MeshAsset::MeshAsset(std::shared_ptr<const Mesh> mesh)
    : mesh_(mesh ? std::move(mesh) : std::make_shared<const Mesh>()) {}

// Matches the exact spelling, case included: "Box" is found and "box" gives nullopt, which
// primitive() turns into null.
std::optional<Primitive> MeshAsset::primitiveNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Primitive> kNames[] = {
        {"Box", Primitive::Box},           {"Sphere", Primitive::Sphere},
        {"Capsule", Primitive::Capsule},   {"Cylinder", Primitive::Cylinder},
        {"Cone", Primitive::Cone},         {"Plane", Primitive::Plane},
        {"Quad", Primitive::Quad},
    };
    for (const auto& [n, p] : kNames)
        if (n == name) return p;
    return std::nullopt;
}

std::unique_ptr<MeshAsset> MeshAsset::primitive(std::string_view name) {
    std::optional<Primitive> p = primitiveNamed(name);
    if (!p) return nullptr;
    return std::make_unique<MeshAsset>(MeshFactory::shared(*p));
}

}  // namespace hunt
