#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hunt {

class GroundHorizon;

class MeshAsset;

// What mesh renderers and skinned mesh renderers share: materials, the enabled flag, world bounds.
//
// Materials. "material" is the first material and "materials" the whole list (a mesh is drawn
// once per material). When both are set, "material" stands for the first entry.
//  - sharedMaterial() / setSharedMaterial(): the asset itself, which other renderers may use too;
//    editing it changes all of them. Swapping it (the infrared view does) touches only this
//    renderer and keeps no copy.
//  - material(): this renderer's own copy of its first material, made on first use from the shared
//    one and put in its place; edits to it touch only this renderer. The copy lives as long as
//    the renderer. setSharedMaterial() afterwards replaces it in the list.
class Renderer : public Component {
    HUNT_COMPONENT(Renderer)
public:
    ~Renderer() override;

    Material* sharedMaterial() const;
    void setSharedMaterial(Material* m);
    Material* material();
    void setMaterial(Material* m) { setSharedMaterial(m); }

    int materialCount() const;
    Material* materialAt(int index) const;  // null past the end or for an empty slot
    std::vector<Material*> sharedMaterials() const;
    void setSharedMaterials(const std::vector<Material*>& list);

    // The mesh this renderer draws, or null.
    virtual const MeshAsset* drawnMesh() const = 0;
    // Skin matrices for a skinned mesh (see SkinnedMeshRenderer), null for a rigid one.
    virtual std::shared_ptr<const std::vector<Matrix4>> skinPalette() { return nullptr; }
    // For ground drawn from a height grid (see TerrainRenderer): how low the sky can show past it,
    // in the renderer's own space. Null for everything else.
    virtual std::shared_ptr<const GroundHorizon> groundHorizon() const { return nullptr; }
    // The mesh's box in world space; an empty box at the object's position when there is no mesh.
    Bounds bounds() const;

    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Renderer>& t);

protected:
    Renderer() = default;

private:
    Ref<Material> material_;
    std::vector<Ref<Material>> materials_;
    std::vector<std::unique_ptr<Material>> instances_;
};

}  // namespace hunt
