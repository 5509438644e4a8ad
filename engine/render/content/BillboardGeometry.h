#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderFrame.h"

namespace hunt {

// Vertex layout of everything drawn in the world (36 bytes).
struct WorldVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color32 color;
};

struct BillboardBatch {
    std::shared_ptr<const Texture> texture;
    bool softSpot = false;  // no texture: a round spot fading to the rim
    bool additive = false;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Camera-facing trails, lines and particles of one camera, built on the CPU into one buffer.
class BillboardGeometry {
public:
    // `right` and `up` are the camera's axes in world space.
    BillboardGeometry(Vector3 cameraPosition, Vector3 right, Vector3 up)
        : eye_(cameraPosition), right_(right), up_(up) {}
    // Empty again for another camera, keeping the room of the lists.
    void reset(Vector3 cameraPosition, Vector3 right, Vector3 up) {
        eye_ = cameraPosition;
        right_ = right;
        up_ = up;
        vertices_.clear();
        indices_.clear();
        batches_.clear();
    }

    void addTrail(const TrailStrip& trail);
    void addParticles(const ParticleBatch& batch);

    const std::vector<WorldVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<BillboardBatch>& batches() const { return batches_; }

private:
    BillboardBatch& batch(const std::shared_ptr<const Texture>& texture, bool softSpot, bool additive);
    // A quad of half-axes `r` and `u` about `centre`, texture (0, 0) at -r-u.
    void appendQuad(BillboardBatch& b, Vector3 centre, Vector3 r, Vector3 u, Vector3 normal, Color32 c);

    Vector3 eye_, right_, up_;
    std::vector<WorldVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<BillboardBatch> batches_;
};

}  // namespace hunt
