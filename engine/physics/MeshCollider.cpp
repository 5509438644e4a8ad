/*
 * Builds a collision shape from either indexed triangles or a height grid, with the object's scale
 * baked into the geometry. A non-empty heightfield_ takes precedence over the triangle lists, and
 * setMesh empties it to switch back. Both setters raise revision_, which shapeKey reports so that
 * new content shows even when the counts match.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"

namespace hunt {

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    t.inherit<Collider>().field("vertices", &MeshCollider::vertices).field("triangles", &MeshCollider::triangles);
}

void MeshCollider::setMesh(std::vector<Vector3> v, std::vector<int> tris) {
    vertices = std::move(v);
    triangles = std::move(tris);
    heightfield_ = {};
    ++revision_;
}

void MeshCollider::setHeightfield(int columns, int rows, float cellSizeX, float cellSizeZ,
                                  std::vector<float> heights) {
    // The product is taken in size_t after the minimum checks, so negative counts are never
    // converted. A refused grid leaves the present shape and revision in place.
    if (columns < 2 || rows < 2 || heights.size() != size_t(columns) * size_t(rows)) {
        Log::error("MeshCollider: a height grid needs at least 2 x 2 samples and one height per sample");
        return;
    }
    heightfield_ = ShapeDesc::heightfield(columns, rows, cellSizeX, cellSizeZ, std::move(heights));
    ++revision_;
}

ShapeDesc MeshCollider::makeShape(Vector3 scale) const {
    if (isHeightfield()) {
        ShapeDesc s = heightfield_;
        // Works on a copy, so repeated calls do not compound the scale. Scale (2, 3, 2) turns a
        // cell of 1 into 2 and a height of 0.5 into 1.5.
        s.cellSizeX *= scale.x;
        s.cellSizeZ *= scale.z;
        for (float& h : s.heights) h *= scale.y;
        s.center = Vector3::scale(center, scale);
        return s;
    }
    std::vector<Vector3> v;
    v.reserve(vertices.size());
    for (Vector3 p : vertices) v.push_back(Vector3::scale(p, scale));
    std::vector<uint32_t> idx;
    idx.reserve(triangles.size());
    // Leftover indices are ignored: 8 / 3 * 3 gives 6, so i + 2 stays within the list.
    const size_t whole = triangles.size() / 3 * 3;
    for (size_t i = 0; i < whole; i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const int n = static_cast<int>(v.size());
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index drops its triangle
        idx.insert(idx.end(), {uint32_t(a), uint32_t(b), uint32_t(c)});
    }
    ShapeDesc s = ShapeDesc::triangleMesh(std::move(v), std::move(idx));
    s.center = Vector3::scale(center, scale);
    return s;
}

void MeshCollider::shapeKey(std::vector<float>& key) const {
    key.insert(key.end(), {float(revision_), float(vertices.size()), float(triangles.size()), center.x, center.y,
                           center.z});
}

}  // namespace hunt
