#include "engine/render/content/StaticBatch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

namespace hunt {

namespace {
// The cell of one coordinate, clamped to what an int holds: a far position or a tiny cell size
// (and an infinite or NaN position) lands in an edge cell instead of an undefined conversion.
int cellIndex(float coordinate, float cellSize) {
    const double c = std::floor(double(coordinate) / double(cellSize));
    if (!(c == c)) return 0;
    return static_cast<int>(std::clamp(c, double(INT_MIN), double(INT_MAX)));
}
}  // namespace

std::vector<DrawItem> StaticBatch::build(const std::vector<DrawItem>& items, float cellSize,
                                         size_t maxVertices) {
    using Key = std::tuple<int, const void*, const void*, bool, bool, float, float, float, int, int>;
    std::map<Key, std::vector<const DrawItem*>> groups;
    std::vector<DrawItem> out;
    for (const DrawItem& item : items) {
        if (!item.mesh) continue;
        const RenderMaterial& m = item.material;
        if (m.transparent) {
            out.push_back(item);
            continue;
        }
        int cx = 0, cz = 0;
        if (cellSize > 0) {
            Vector3 p = item.model.getTranslation();
            cx = cellIndex(p.x, cellSize);
            cz = cellIndex(p.z, cellSize);
        }
        Key key{item.layer, m.texture.get(), m.cube.get(), m.unlit, m.doubleSided,
                m.textureScale.x, m.textureScale.y, m.reflection, cx, cz};
        groups[key].push_back(&item);
    }
    for (auto& group : groups) {
        auto& members = group.second;  // a named reference: clang 14 lambdas cannot capture a binding
        auto mesh = std::make_shared<Mesh>();
        auto flush = [&]() {
            if (mesh->positions.empty()) return;
            DrawItem merged;
            merged.layer = members.front()->layer;
            merged.material = members.front()->material;
            merged.material.color = Color::white();
            merged.mesh = std::move(mesh);
            out.push_back(std::move(merged));
            mesh = std::make_shared<Mesh>();
        };
        for (const DrawItem* item : members) {
            if (!mesh->positions.empty() &&
                mesh->positions.size() + item->mesh->positions.size() > maxVertices)
                flush();
            mesh->append(*item->mesh, item->model, item->material.color);
        }
        flush();
    }
    return out;
}

}  // namespace hunt
