#include "engine/render/content/StaticBatch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/content/Impostor.h"

namespace hunt {

namespace {
// The cell of one coordinate, clamped to what an int holds: a far position or a tiny cell size
// (and an infinite or NaN position) lands in an edge cell instead of an undefined conversion.
int cellIndex(float coordinate, float cellSize) {
    const double c = std::floor(double(coordinate) / double(cellSize));
    if (!(c == c)) return 0;
    return static_cast<int>(std::clamp(c, double(INT_MIN), double(INT_MAX)));
}

bool hasImpostor(const RenderMaterial& m) {
    return m.alphaCutoff > 0 && m.texture && !m.texture->image.empty() && !m.cube;
}

// The pictures of one build, one for each mesh and material look.
class ImpostorShelf {
public:
    explicit ImpostorShelf(int height) : height_(height) {}

    struct Picture {
        Impostor impostor;
        std::shared_ptr<const Texture> texture;
    };
    const Picture& of(const DrawItem& item) {
        const RenderMaterial& m = item.material;
        Key key{item.mesh.get(), m.texture.get(), m.textureScale.x, m.textureScale.y, m.alphaCutoff};
        auto [it, fresh] = pictures_.try_emplace(key);
        if (fresh) {
            it->second.impostor = Impostor::bake(*item.mesh, m.texture->image, m.textureScale, m.alphaCutoff, height_);
            auto texture = std::make_shared<Texture>(it->second.impostor.image);
            texture->wrap = TextureWrap::Clamp;
            it->second.texture = std::move(texture);
        }
        return it->second;
    }

private:
    using Key = std::tuple<const Mesh*, const Texture*, float, float, float>;
    int height_;
    std::map<Key, Picture> pictures_;
};

// The far look of merged alpha-tested members: their impostors in one mesh, in a material like
// theirs with the picture for its texture.
std::shared_ptr<const DrawItem> farLook(const std::vector<const DrawItem*>& members, ImpostorShelf& shelf,
                                        float& belowPixelsPerUnit) {
    auto far = std::make_shared<DrawItem>();
    auto mesh = std::make_shared<Mesh>();
    belowPixelsPerUnit = 0;
    // The members share their material but for its colour, which the quads' vertices carry.
    far->material = members.front()->material;
    far->material.texture = shelf.of(*members.front()).texture;
    for (const DrawItem* item : members) {
        const ImpostorShelf::Picture& p = shelf.of(*item);
        // A member that shows nothing from the side would be lost far off: the merged mesh
        // then stays as it is at every distance.
        if (p.impostor.image.empty()) return nullptr;
        p.impostor.appendBillboard(*mesh, item->model, item->material.color);
        // The picture's detail in world units: a member drawn larger has less of it.
        const float texels = p.impostor.texelsPerUnit / std::max(item->model.maxScale(), 1e-6f);
        belowPixelsPerUnit = belowPixelsPerUnit == 0 ? texels : std::min(belowPixelsPerUnit, texels);
    }
    if (mesh->positions.empty()) return nullptr;
    far->layer = members.front()->layer;
    far->material.color = Color::white();
    far->material.textureScale = {1, 1};
    far->material.doubleSided = true;
    far->material.facesCamera = true;
    far->mesh = std::move(mesh);
    return far;
}
}  // namespace

std::vector<DrawItem> StaticBatch::build(const std::vector<DrawItem>& items, float cellSize,
                                         size_t maxVertices, int impostorHeight) {
    // The mesh is part of the key only for items with a far look, whose pictures are per mesh.
    using Key = std::tuple<int, const void*, const void*, bool, bool, float, float, float, int, int,
                           const void*, float>;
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
        const bool far = hasImpostor(m);
        Key key{item.layer, m.texture.get(), m.cube.get(), m.unlit, m.doubleSided,
                m.textureScale.x, m.textureScale.y, m.reflection, cx, cz,
                far ? item.mesh.get() : nullptr, m.alphaCutoff};
        groups[key].push_back(&item);
    }
    ImpostorShelf shelf(impostorHeight);
    std::vector<const DrawItem*> inMesh;
    for (auto& group : groups) {
        auto& members = group.second;  // a named reference: clang 14 lambdas cannot capture a binding
        const bool far = hasImpostor(members.front()->material);
        auto mesh = std::make_shared<Mesh>();
        inMesh.clear();
        auto flush = [&]() {
            if (mesh->positions.empty()) return;
            DrawItem merged;
            merged.layer = members.front()->layer;
            merged.material = members.front()->material;
            merged.material.color = Color::white();
            merged.mesh = std::move(mesh);
            if (far) merged.far = farLook(inMesh, shelf, merged.farBelowPixelsPerUnit);
            out.push_back(std::move(merged));
            mesh = std::make_shared<Mesh>();
            inMesh.clear();
        };
        for (const DrawItem* item : members) {
            if (!mesh->positions.empty() &&
                mesh->positions.size() + item->mesh->positions.size() > maxVertices)
                flush();
            mesh->append(*item->mesh, item->model, item->material.color);
            inMesh.push_back(item);
        }
        flush();
    }
    return out;
}

}  // namespace hunt
