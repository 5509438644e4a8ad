/*
 * Turns trails and particles into world-space triangles facing one camera. Each add call first
 * picks a batch by texture and blend flags, then appends vertices and indices to the shared lists
 * and raises that batch's index count by what it added. Indices count from the start of the whole
 * vertex list, not of the batch.
 */
#include "engine/render/content/BillboardGeometry.h"

#include <algorithm>
#include <cmath>

namespace hunt {
BillboardBatch& BillboardGeometry::batch(const std::shared_ptr<const Texture>& texture, bool softSpot, bool additive) {
    // Only the last batch can grow, since a batch is one unbroken run of indices: adding A, B, A
    // gives three batches, in that order. The returned reference holds until the next push to
    // batches_.
    if (batches_.empty() || batches_.back().texture != texture ||
        batches_.back().softSpot != softSpot || batches_.back().additive != additive) {
        BillboardBatch b;
        b.texture = texture;
        b.softSpot = softSpot;
        b.additive = additive;
        b.firstIndex = static_cast<uint32_t>(indices_.size());
        batches_.push_back(b);
    }
    return batches_.back();
}

void BillboardGeometry::addTrail(const TrailStrip& t) {
    size_t n = t.points.size();
    // One point has no direction, and n - 1 below would divide by zero.
    if (n < 2) return;
    BillboardBatch& b = batch(nullptr, false, t.additive);
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    Vector3 toEyeFallback = Vector3::cross(right_, up_);
    for (size_t i = 0; i < n; ++i) {
        float f = float(i) / float(n - 1);
        // Inner points take the direction between their two neighbours, which smooths the bends;
        // the ends use their single segment.
        Vector3 tangent = t.points[std::min(i + 1, n - 1)] - t.points[i > 0 ? i - 1 : 0];
        Vector3 toEye = (eye_ - t.points[i]).normalized();
        if (toEye == Vector3::zero()) toEye = toEyeFallback;
        Vector3 side = Vector3::cross(tangent, toEye).normalized();
        // The cross product vanishes for repeated points or a trail running straight at the eye,
        // so the camera's right stands in.
        if (side == Vector3::zero()) side = right_;
        // Half the width, as the edges go to both sides: from 0.1 to 0, the midpoint gets 0.025.
        float w = (t.startWidth + (t.endWidth - t.startWidth) * f) * 0.5f;
        Color32 c = (t.startColor + (t.endColor - t.startColor) * f).to32();
        vertices_.push_back({t.points[i] - side * w, toEye, {f, 0}, c});
        vertices_.push_back({t.points[i] + side * w, toEye, {f, 1}, c});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Point i owns vertices base + 2i and the one after, so neighbouring segments share them;
        // three points give 6 vertices and 12 indices.
        uint32_t a = base + 2 * i;
        indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    b.indexCount += static_cast<uint32_t>((n - 1) * 6);
}

void BillboardGeometry::addParticles(const ParticleBatch& p) {
    if (p.particles.empty()) return;
    BillboardBatch& b = batch(p.texture, p.texture == nullptr, p.additive);
    Vector3 normal = -Vector3::cross(right_, up_);
    for (const Particle& q : p.particles) {
        float h = q.size * 0.5f;
        Vector3 r = right_, u = up_;
        if (q.streak != Vector3::zero()) {
            // Along the streak (no shorter than it is wide), and across it as wide as the
            // particle, facing the camera; seen end on, across is the camera's right.
            u = q.streak * 0.5f;
            // Perpendicular to both the streak and the line to the eye, so the quad turns about
            // its streak to face the camera.
            Vector3 across = Vector3::cross(u, eye_ - q.position);
            r = across.sqrMagnitude() > 1e-12f ? across.normalized() * h : right_ * h;
            if (u.sqrMagnitude() < h * h) u = u.sqrMagnitude() > 1e-12f ? u.normalized() * h : up_ * h;
            appendQuad(b, q.position, r, u, normal, q.color.to32());
            continue;
        }
        if (q.rotation != 0) {
            float a = q.rotation * 3.14159265358979f / 180.f, ca = std::cos(a), sa = std::sin(a);
            // Turns both axes within the camera plane, from right towards up: at 90 degrees r is
            // up and u is minus right.
            r = right_ * ca + up_ * sa;
            u = up_ * ca - right_ * sa;
        }
        appendQuad(b, q.position, r * h, u * h, normal, q.color.to32());
    }
}

void BillboardGeometry::appendQuad(BillboardBatch& b, Vector3 centre, Vector3 r, Vector3 u, Vector3 normal,
                                   Color32 c) {
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({centre - r - u, normal, {0, 0}, c});
    vertices_.push_back({centre + r - u, normal, {1, 0}, c});
    vertices_.push_back({centre + r + u, normal, {1, 1}, c});
    vertices_.push_back({centre - r + u, normal, {0, 1}, c});
    // Two triangles sharing the diagonal from the first corner to the third.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    b.indexCount += 6;
}

}  // namespace hunt
