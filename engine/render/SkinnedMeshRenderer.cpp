/*
 * Poses a skinned mesh from the transforms of its bones. bind() matches the mesh's bone names to
 * transforms and keeps the result until the mesh changes or a bone is destroyed. skinPalette()
 * binds if needed and then computes one matrix per bone, which bakeMesh() applies on the CPU to
 * write a rigid copy of the current pose.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldMatrix.h"

namespace hunt {

namespace {

// Searches depth first and never tests the root itself. Where names repeat, the first match in
// that order wins.
Transform* findBelow(Transform* root, const std::string& name) {
    for (Transform* c : root->children()) {
        if (c->gameObject()->name() == name) return c;
        if (Transform* t = findBelow(c, name)) return t;
    }
    return nullptr;
}

}  // namespace

void SkinnedMeshRenderer::setSharedMesh(MeshAsset* m) {
    mesh_ = Ref<MeshAsset>(m);
    // Forgetting the bound mesh makes the next bind() start afresh, even if the same asset is set
    // again.
    boundMesh_ = nullptr;
    bindFailed_ = false;
}

bool SkinnedMeshRenderer::bind() {
    const MeshAsset* asset = mesh_.get();
    const Mesh* mesh = asset ? asset->mesh().get() : nullptr;
    // A failed bind is remembered too, so a mesh with a missing bone logs its warning once and not
    // on every frame.
    if (mesh == boundMesh_ && (bindFailed_ || !bones_.empty())) {
        // Still bound unless a bone was destroyed.
        for (const Ref<Transform>& r : boneRefs_)
            if (!r) {
                boundMesh_ = nullptr;
                break;
            }
        if (boundMesh_) return !bindFailed_;
    }
    bones_.clear();
    boneParents_.clear();
    boneRefs_.clear();
    boundMesh_ = mesh;
    // Failure is assumed until the last step, so each early return below leaves it recorded.
    bindFailed_ = true;
    if (!mesh || !mesh->skinned()) return false;
    if (mesh->bindPoses.size() > static_cast<size_t>(kMaxBones) ||
        mesh->boneNames.size() != mesh->bindPoses.size()) {
        Log::warning(gameObject()->name() + ": skinned mesh '" + asset->name() +
                     "' has more bones than " + std::to_string(kMaxBones) + " or unnamed ones");
        return false;
    }
    // Starting from the parent lets the skeleton be a sibling of this object as well as a child.
    Transform* root = transform()->parent() ? transform()->parent() : transform();
    for (const std::string& name : mesh->boneNames) {
        Transform* b = findBelow(root, name);
        if (!b) {
            Log::warning(gameObject()->name() + ": no bone '" + name + "' for skinned mesh '" +
                         asset->name() + "'");
            bones_.clear();
            boneRefs_.clear();
            return false;
        }
        bones_.push_back(b);
        boneRefs_.emplace_back(b);
    }
    for (Transform* b : bones_) {
        // Stays -1 for a bone whose parent is not itself a bone of this mesh.
        int parent = -1;
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i] == b->parent()) parent = static_cast<int>(i);
        boneParents_.push_back(parent);
    }
    // Parents must come before children for the one-pass walk; the importer writes them so, and
    // anything else falls back to a full walk per bone.
    for (size_t i = 0; i < boneParents_.size(); ++i)
        if (boneParents_[i] >= static_cast<int>(i)) boneParents_[i] = -1;
    world_.resize(bones_.size());
    // The same vector is refilled on each call, so a caller that keeps the pointer sees the later
    // pose.
    if (!palette_) palette_ = std::make_shared<std::vector<Matrix4>>();
    palette_->assign(bones_.size(), Matrix4::identity());
    bindFailed_ = false;
    return true;
}

const std::vector<Transform*>& SkinnedMeshRenderer::bones() {
    bind();
    return bones_;
}

std::shared_ptr<const std::vector<Matrix4>> SkinnedMeshRenderer::skinPalette() {
    if (!bind()) return nullptr;
    const Mesh& mesh = *boundMesh_;
    const Matrix4 toLocal = worldMatrix(*transform()).inverse();
    std::vector<Matrix4>& out = *palette_;
    // Each bone's pose in this object's space, parents first, then times its bind pose.
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Transform* b = bones_[i];
        // A bone with a parent entry builds on the matrix already computed for that parent in this
        // pass; the others go through world space into this object's space.
        world_[i] = boneParents_[i] >= 0
                        ? world_[boneParents_[i]] *
                              Matrix4::trs(b->localPosition(), b->localRotation(), b->localScale())
                        : toLocal * worldMatrix(*b);
        // The bind pose applies first, taking a vertex from mesh space to the bone's rest space,
        // and the bone's current pose then carries it on.
        out[i] = world_[i] * mesh.bindPoses[i];
    }
    return palette_;
}

void SkinnedMeshRenderer::bakeMesh(Mesh& out) {
    const MeshAsset* asset = mesh_.get();
    if (!asset) {
        out.clear();
        return;
    }
    const Mesh& src = *asset->mesh();
    // Starts from a full copy, so without a palette the result keeps the unposed shape.
    out = src;
    std::shared_ptr<const std::vector<Matrix4>> palette = skinPalette();
    if (palette) {
        const std::vector<Matrix4>& m = *palette;
        for (size_t v = 0; v < src.positions.size(); ++v) {
            const BoneWeights& w = src.boneWeights[v];
            Vector3 p = Vector3::zero(), n = Vector3::zero();
            for (int k = 0; k < 4; ++k) {
                if (w.weights[k] == 0) continue;
                // A bone index beyond the palette falls back to bone 0.
                const Matrix4& s = m[w.bones[k] < m.size() ? w.bones[k] : 0];
                // Blends the positions each bone would give: weights 0.75 and 0.25 put the vertex
                // a quarter of the way from the first to the second.
                p += s.transformPoint(src.positions[v]) * w.weights[k];
                if (!src.normals.empty()) n += s.transformDirection(src.normals[v]) * w.weights[k];
            }
            out.positions[v] = p;
            // A weighted sum of directions is generally shorter than 1, hence the normalizing.
            if (!src.normals.empty()) out.normals[v] = n.normalized();
        }
    }
    // The pose is now in the vertices; leaving the weights would mark the copy as still to be
    // skinned.
    out.boneWeights.clear();
    out.markChanged();
}

void SkinnedMeshRenderer::describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.inherit<Renderer>().field("sharedMesh", &SkinnedMeshRenderer::mesh_);
}

}  // namespace hunt
