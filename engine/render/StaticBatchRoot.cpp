/*
 * Merges the drawn renderers below the object into batched draw items and notes the state each
 * renderer had, so a later change can be noticed. start() makes the first batch; from then on
 * items() compares the noted states with the present ones and rebuilds before handing the list
 * out. Turning the component on or off only registers it with the render system or withdraws it;
 * the built batch stays.
 */
#include "engine/render/StaticBatchRoot.h"

#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/WorldMatrix.h"
#include "engine/render/content/StaticBatch.h"

namespace hunt {

void StaticBatchRoot::rebuild() {
    members_.clear();
    std::vector<DrawItem> parts;
    // Inactive children are asked for too: one that is off gets noted with drawn = false but adds
    // no parts, so switching it on later differs from the note and triggers a rebuild.
    for (MeshRenderer* r : gameObject()->getComponentsInChildren<MeshRenderer>(true)) {
        const MeshAsset* mesh = r->drawnMesh();
        if (!mesh || mesh->mesh()->indices.empty()) continue;
        const bool drawn = r->isActiveAndEnabled();
        members_.push_back({Ref<Renderer>(r), r, drawn});
        if (!drawn) continue;
        const Matrix4 model = worldMatrix(*r->transform());
        // A renderer with no materials still gives one part, through materialAt(0); one with three
        // gives three parts sharing mesh and matrix.
        const int count = std::max(1, r->materialCount());
        for (int i = 0; i < count; ++i) {
            DrawItem& item = parts.emplace_back();
            item.mesh = mesh->mesh();
            item.model = model;
            item.material = SceneFrameBuilder::toRenderMaterial(r->materialAt(i));
            item.layer = r->gameObject()->layer();
        }
    }
    items_ = StaticBatch::build(parts, cellSize);
    built_ = true;
}

// Looks only at the noted members, so a renderer added below the root since the last build waits
// for the next rebuild().
bool StaticBatchRoot::membersChanged() const {
    for (const Member& m : members_) {
        const Renderer* r = m.renderer.get();
        if (!r || r->isActiveAndEnabled() != m.drawn) return true;
    }
    return false;
}

const std::vector<DrawItem>& StaticBatchRoot::items() {
    // Before the first build this returns an empty list instead of building one.
    if (built_ && membersChanged()) rebuild();
    return items_;
}

void StaticBatchRoot::appendMembers(std::vector<const Renderer*>& out) const {
    for (const Member& m : members_)
        if (m.renderer) out.push_back(m.raw);
}

void StaticBatchRoot::start() {
    if (!built_) rebuild();
}

void StaticBatchRoot::onEnable() { RenderSystem::track(this, true); }
void StaticBatchRoot::onDisable() { RenderSystem::track(this, false); }
StaticBatchRoot::~StaticBatchRoot() { RenderSystem::track(this, false); }

void StaticBatchRoot::describe(TypeBuilder<StaticBatchRoot>& t) {
    t.field("cellSize", &StaticBatchRoot::cellSize).op("Rebuild", &StaticBatchRoot::rebuild);
}

}  // namespace hunt
