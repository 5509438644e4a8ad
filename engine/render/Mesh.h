#pragma once
#include <array>
#include <cstdint>
#include <string>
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

// Up to four bones that move a vertex, with weights that add up to 1 (unused slots weigh 0).
struct BoneWeights {
    std::array<uint8_t, 4> bones{0, 0, 0, 0};
    std::array<float, 4> weights{1, 0, 0, 0};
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
    // A skinned mesh: per-vertex bone weights (empty or as long as `positions`), and per bone its
    // name and bind pose (mesh space to the bone's space at rest). Bones are bound by name.
    std::vector<BoneWeights> boneWeights;
    std::vector<std::string> boneNames;
    std::vector<Matrix4> bindPoses;
    bool skinned() const { return !boneWeights.empty() && !bindPoses.empty(); }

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
    // Appends `other` transformed by `transform`, its colours multiplied by `tint`. The result is
    // drawn rigidly: bone weights are dropped.
    void append(const Mesh& other, const Matrix4& transform, Color tint = Color::white());
    void clear();

private:
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace hunt
