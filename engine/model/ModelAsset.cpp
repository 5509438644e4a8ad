/*
 * Answers questions about a loaded model from its vectors, with linear walks and nothing cached.
 */
#include "engine/model/ModelAsset.h"

namespace hunt {

std::string ModelAsset::pathOf(int node) const {
    std::string path;
    // Ends at node 0, so the root's name is left out; an index out of range gives "".
    for (int n = node; n > 0 && n < static_cast<int>(nodes.size()); n = nodes[n].parent)
        path = path.empty() ? nodes[n].name : nodes[n].name + "/" + path;
    return path;
}

AnimationClip* ModelAsset::clip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name() == name) return c.get();
    return nullptr;
}

size_t ModelAsset::triangleCount() const {
    size_t n = 0;
    for (const auto& m : meshes) n += m->mesh()->triangleCount();
    return n;
}

}  // namespace hunt
