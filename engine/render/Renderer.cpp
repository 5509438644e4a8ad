/*
 * Keeps a renderer's materials as a single reference plus a list, and works out its world box.
 * Reads go through materialAt(), where a set single reference wins for index 0, and the setters
 * write both places so that they agree. Enabling enlists the renderer with the RenderSystem;
 * disabling and destruction delist it, so no pointer to a dead renderer stays there.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldMatrix.h"

namespace hunt {

Renderer::~Renderer() { RenderSystem::track(this, false); }
void Renderer::onEnable() { RenderSystem::track(this, true); }
void Renderer::onDisable() { RenderSystem::track(this, false); }

void Renderer::describe(TypeBuilder<Renderer>& t) {
    t.field("material", &Renderer::material_).field("materials", &Renderer::materials_);
}

int Renderer::materialCount() const {
    return std::max(static_cast<int>(materials_.size()), material_ ? 1 : 0);
}

Material* Renderer::materialAt(int index) const {
    if (index == 0 && material_) return material_.get();
    if (index < 0 || index >= static_cast<int>(materials_.size())) return nullptr;
    return materials_[static_cast<size_t>(index)].get();
}

Material* Renderer::sharedMaterial() const { return materialAt(0); }

void Renderer::setSharedMaterial(Material* m) {
    material_ = Ref<Material>(m);
    if (!materials_.empty()) materials_[0] = material_;
}

Material* Renderer::material() {
    Material* current = sharedMaterial();
    // A first material that is already one of this renderer's copies is returned as it is, so
    // repeated calls make one copy. Replaced copies stay owned here, so pointers handed out
    // earlier remain valid.
    for (const auto& own : instances_)
        if (own.get() == current) return current;
    std::unique_ptr<Material> copy = current ? current->copy() : std::make_unique<Material>("Default");
    Material* raw = copy.get();
    instances_.push_back(std::move(copy));
    setSharedMaterial(raw);
    return raw;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (int i = 0; i < materialCount(); ++i) out.push_back(materialAt(i));
    return out;
}

void Renderer::setSharedMaterials(const std::vector<Material*>& list) {
    materials_.clear();
    for (Material* m : list) materials_.emplace_back(m);
    material_ = list.empty() ? Ref<Material>() : Ref<Material>(list.front());
}

Bounds Renderer::bounds() const {
    const MeshAsset* mesh = drawnMesh();
    // Without vertices the box shrinks to the object's position.
    if (!mesh || mesh->mesh()->positions.empty()) {
        Vector3 p = transform()->position();
        return {p, p};
    }
    const Bounds local = mesh->bounds();
    const Matrix4 world = worldMatrix(*transform());
    Bounds out{world.transformPoint(local.min), world.transformPoint(local.min)};
    // A rotated box needs all eight corners. The bits of i pick the side per axis: i = 5 takes max
    // x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                       (i & 4) ? local.max.z : local.min.z};
        Vector3 w = world.transformPoint(corner);
        out.min = {std::min(out.min.x, w.x), std::min(out.min.y, w.y), std::min(out.min.z, w.z)};
        out.max = {std::max(out.max.x, w.x), std::max(out.max.y, w.y), std::max(out.max.z, w.z)};
    }
    return out;
}

}  // namespace hunt
