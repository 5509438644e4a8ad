/*
 * Holds triangle geometry and edits it on the CPU while keeping the identity that GPU caching
 * relies on. Constructing or copying a mesh draws a fresh id, whereas the editing methods here
 * keep the id and raise the version through markChanged(). The attribute lists run parallel to
 * positions, and the indices refer to entries in them, so edits have to keep the lengths in step.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace hunt {
namespace {

// Counting starts at 1, so 0 is not handed out as an id. The atomic increment keeps ids distinct
// when meshes are built on several threads.
uint64_t nextMeshId() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1);
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

// A copy is a different mesh as far as GPU caching goes.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions),
      normals(o.normals),
      uvs(o.uvs),
      colors(o.colors),
      indices(o.indices),
      boneWeights(o.boneWeights),
      boneNames(o.boneNames),
      bindPoses(o.bindPoses),
      id_(nextMeshId()) {}

// The target keeps its own id, since it is still the same mesh with new contents, and the raised
// version tells a cache to refresh. Assigning a mesh to itself changes nothing, not even the
// version.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        positions = o.positions;
        normals = o.normals;
        uvs = o.uvs;
        colors = o.colors;
        indices = o.indices;
        boneWeights = o.boneWeights;
        boneNames = o.boneNames;
        bindPoses = o.bindPoses;
        markChanged();
    }
    return *this;
}

Bounds Mesh::bounds() const {
    if (positions.empty()) return {};
    float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first vertex replaces both corners. The early return above keeps
    // these infinities from reaching callers for an empty mesh.
    Bounds b{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const Vector3& p : positions) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // The cross product is left unnormalized: its length is twice the triangle's area, which
        // is what weighs large faces more in the sum.
        Vector3 n = Vector3::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        // Vertices that no triangle uses, or whose face normals cancel out, sum to zero and get
        // the up vector.
        Vector3 u = n.normalized();
        n = u == Vector3::zero() ? Vector3::up() : u;
    }
    markChanged();
}

void Mesh::setColor(Color c) {
    colors.assign(positions.size(), c);
    markChanged();
}

void Mesh::append(const Mesh& other, const Matrix4& t, Color tint) {
    // Taken before any vertex is added, since it is the offset for the appended indices and the
    // count of old vertices to backfill.
    uint32_t base = static_cast<uint32_t>(positions.size());
    bool hadNormals = !normals.empty() || positions.empty();
    bool hadUvs = !uvs.empty() || positions.empty();
    bool hadColors = !colors.empty() || positions.empty();
    // Fill attributes this mesh lacked so every list stays as long as positions.
    if (!hadNormals && !other.normals.empty()) normals.assign(base, Vector3::up());
    if (!hadUvs && !other.uvs.empty()) uvs.assign(base, Vector2::zero());
    // Unlike normals and uvs, colours are filled in even when the other mesh has none, because the
    // loop below pushes a tinted colour for every vertex.
    if (!hadColors) colors.assign(base, Color::white());

    // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
    Matrix4 normalMatrix = t.inverse().transposed();
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(t.transformPoint(other.positions[i]));
        if (!other.normals.empty())
            normals.push_back(normalMatrix.transformDirection(other.normals[i]).normalized());
        else if (!normals.empty())
            normals.push_back(Vector3::up());
        if (!other.uvs.empty())
            uvs.push_back(other.uvs[i]);
        else if (!uvs.empty())
            uvs.push_back(Vector2::zero());
        Color c = other.colors.empty() ? Color::white() : other.colors[i];
        colors.push_back(c * tint);
    }
    // A mirroring transform turns the winding inside out: swap two corners back.
    float det = t.at(0, 0) * (t.at(1, 1) * t.at(2, 2) - t.at(1, 2) * t.at(2, 1)) -
                t.at(0, 1) * (t.at(1, 0) * t.at(2, 2) - t.at(1, 2) * t.at(2, 0)) +
                t.at(0, 2) * (t.at(1, 0) * t.at(2, 1) - t.at(1, 1) * t.at(2, 0));
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
        // With base 10 and a scale of (-1, 1, 1), det is -1 and the triangle 0, 1, 2 is stored as
        // 10, 12, 11, which keeps its front facing outward.
        if (det < 0) std::swap(b, c);
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    }
    boneWeights.clear();
    boneNames.clear();
    bindPoses.clear();
    markChanged();
}

void Mesh::clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    boneWeights.clear();
    boneNames.clear();
    bindPoses.clear();
    markChanged();
}

}  // namespace hunt
