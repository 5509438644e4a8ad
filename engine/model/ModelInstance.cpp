/*
 * Turns a model's flat node list into live objects in three steps: the objects with their poses,
 * then the renderers, then the animation on the root. The `made` vector, indexed like the model's
 * nodes, links the steps. The model needs at least one node, since the root is read without a
 * check.
 */
#include "engine/model/ModelInstance.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/model/ModelAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace hunt {

namespace {

// The mesh itself decides between the skinned and the rigid components. A material index of -1
// sets nothing, which leaves the renderer with what it starts with.
void addRenderer(GameObject* go, const ModelAsset& model, const ModelNode::Part& part) {
    MeshAsset* mesh = model.meshes[part.mesh].get();
    Material* mat = part.material >= 0 ? model.materials[part.material].get() : nullptr;
    Renderer* r;
    if (mesh->mesh()->skinned()) {
        auto* s = go->addComponent<SkinnedMeshRenderer>();
        s->setSharedMesh(mesh);
        r = s;
    } else {
        go->addComponent<MeshFilter>()->setSharedMesh(mesh);
        r = go->addComponent<MeshRenderer>();
    }
    if (mat) r->setSharedMaterial(mat);
}

}  // namespace

GameObject* ModelInstance::create(Engine& engine, const ModelAsset& model, Transform* parent,
                                  std::string_view defaultClip) {
    std::vector<GameObject*> made(model.nodes.size(), nullptr);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& n = model.nodes[i];
        // Relies on parents standing before their children in the list: made[n.parent] must
        // already be filled.
        Transform* up = i == 0 ? parent : made[n.parent]->transform();
        // The root takes the model's name instead of its node's. Clip curves still find their
        // nodes, as their paths start below the root.
        GameObject* go = engine.createObject(i == 0 ? model.name() : n.name, up);
        go->transform()->setLocalPosition(n.position);
        go->transform()->setLocalRotation(n.rotation);
        go->transform()->setLocalScale(n.scale);
        made[i] = go;
    }
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelNode& n = model.nodes[i];
        for (size_t p = 0; p < n.parts.size(); ++p) {
            GameObject* go = made[i];
            // The first part is drawn by the node's own object, each further one by a child with
            // no offset of its own, so no object gets two renderers here: "body" with three parts
            // gains "body (1)" and "body (2)".
            if (p > 0) go = engine.createObject(n.name + " (" + std::to_string(p) + ")", go->transform());
            addRenderer(go, model, n.parts[p]);
        }
    }
    if (!model.clips.empty()) {
        GameObject* root = made[0];
        auto* anim = root->addComponent<Animation>();
        // The entries refer to the model's own clips, not to copies.
        for (const auto& c : model.clips) anim->clips.emplace_back(c.get());
        if (AnimationClip* first = model.clip(defaultClip)) {
            anim->clip = Ref<AnimationClip>(first);
            anim->play(defaultClip);
        } else {
            // Without the default clip nothing should start by itself; the clips wait for an
            // explicit play.
            anim->playAutomatically = false;
        }
    }
    return made[0];
}

}  // namespace hunt
