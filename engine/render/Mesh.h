#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Matrix4.h"

namespace hunt {

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
};

// Indexed triangle mesh in CPU memory. Front faces are wound clockwise seen from outside
// (cross(b - a, c - a) points along the outward normal). Normals, uvs and colours are either
// empty or as long as `positions`; an empty colour list means white.
//
// The renderer caches GPU buffers by id() and version(): call markChanged() after editing.
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&&) noexcept = default;
    Mesh& operator=(Mesh&&) noexcept = default;

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<uint32_t> indices;

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    void markChanged() { ++version_; }

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    Bounds bounds() const;

    // Area-weighted smooth normals from the triangles.
    void recalculateNormals();
    // Sets every vertex colour.
    void setColor(Color c);
    // Appends `other` transformed by `transform`, its colours multiplied by `tint`.
    void append(const Mesh& other, const Matrix4& transform, Color tint = Color::white());
    void clear();

private:
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace hunt
