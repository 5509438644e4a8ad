/*
 * Resolves part names to indices and walks parent indices to place parts in model space, which
 * merged uses to bake one mesh.
 */
#include "engine/render/content/Model.h"

namespace hunt {

int Model::find(const std::string& partName) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName) return static_cast<int>(i);
    return -1;
}

Matrix4 Model::partMatrix(int index) const {
    Matrix4 m;
    // Parents always precede their children, so the chain ends.
    for (int i = index; i >= 0 && i < static_cast<int>(parts.size()); i = parts[i].parent) {
        const ModelPart& p = parts[i];
        m = Matrix4::trs(p.position, p.rotation, p.scale) * m;
        // Stops at a parent that does not precede its child, after that child's own transform is
        // applied; following it could loop forever.
        if (p.parent >= i) break;
    }
    return m;
}

Mesh Model::merged() const {
    Mesh out;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].mesh) out.append(*parts[i].mesh, partMatrix(static_cast<int>(i)), parts[i].color);
    return out;
}

size_t Model::triangleCount() const {
    size_t n = 0;
    for (const ModelPart& p : parts)
        if (p.mesh) n += p.mesh->triangleCount();
    return n;
}

}  // namespace hunt
