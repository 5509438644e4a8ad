/*
 * Holds six cube faces whose pixels can be dropped and made again on demand. Reads go through
 * whole() or atMost(), which call the reload function when releasePixels() has emptied the faces.
 * The pixel caches are mutable, so const calls may refill or clear them.
 */
#include "engine/render/CubeMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/content/MipChain.h"

namespace hunt {
uint64_t nextTextureId();  // shared with Texture: GPU objects of both live in one cache space

CubeMap::CubeMap() : id_(nextTextureId()) {}
// Reads through whole(), so copying a released map first restores its faces. The copy gets its own
// id and no reload function, so it keeps its pixels.
CubeMap::CubeMap(const CubeMap& o) : faces(o.whole()), id_(nextTextureId()) {}
CubeMap& CubeMap::operator=(const CubeMap& o) {
    if (this != &o) {
        faces = o.whole();
        releasedSize_ = 0;
        markChanged();
    }
    return *this;
}

const std::array<Bitmap, 6>& CubeMap::whole() const {
    if (releasedSize_ && reload_) {
        faces = reload_();
        releasedSize_ = 0;
    }
    return faces;
}

const std::array<Bitmap, 6>& CubeMap::atMost(int side) const {
    if (size() <= side) return whole();
    // Checked before whole(), so a released map can serve its smaller copy without reloading. A
    // changed version or another side rebuilds it.
    if (smallerVersion_ == version_ && smallerSide_ == side && !smaller_[0].empty()) return smaller_;
    const std::array<Bitmap, 6>& big = whole();
    for (int f = 0; f < 6; ++f) {
        // At least one halving is due here, since size() exceeds `side`. From 64 with a side of
        // 20, the levels go 32, then 16.
        Bitmap level = MipChain::halved(big[f]);
        while (level.width > side) level = MipChain::halved(level);
        smaller_[f] = std::move(level);
    }
    smallerSide_ = side;
    smallerVersion_ = version_;
    return smaller_;
}

void CubeMap::releasePixels() const {
    if (!reload_ || releasedSize_ || faces[0].empty()) return;
    // Recorded before the faces are cleared, so size() still answers and whole() knows to reload.
    releasedSize_ = faces[0].width;
    faces = {};
}

Vector3 CubeMap::direction(int face, int size, int x, int y) {
    // Face coordinates in -1..1, in the face layout OpenGL cube maps use.
    float s = 2.0f * (x + 0.5f) / size - 1.0f;
    // The half samples texel centres: at size 2 the two rows give -0.5 and 0.5, never the face's
    // edge.
    float t = 2.0f * (y + 0.5f) / size - 1.0f;
    Vector3 d;
    switch (face) {
        case 0: d = {1, -t, -s}; break;
        case 1: d = {-1, -t, s}; break;
        case 2: d = {s, 1, t}; break;
        case 3: d = {s, -1, -t}; break;
        case 4: d = {s, -t, 1}; break;
        default: d = {-s, -t, -1}; break;
    }
    return d.normalized();
}

CubeMap CubeMap::fromGradient(int size, Color top, Color horizon, Color bottom) {
    CubeMap cube;
    size = std::max(size, 1);
    for (int f = 0; f < 6; ++f) {
        Bitmap& img = cube.faces[f];
        img = Bitmap(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float h = direction(f, size, x, y).y;
                // The square root makes the colour leave the horizon quickly: a height of 0.25 is
                // already halfway to `top`.
                Color c = h >= 0 ? horizon + (top - horizon) * std::sqrt(h)
                                 : horizon + (bottom - horizon) * std::sqrt(-h);
                c.a = 1;
                img.setPixel(x, y, c.to32());
            }
    }
    return cube;
}

}  // namespace hunt
