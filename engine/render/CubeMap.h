#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bitmap.h"

namespace hunt {

// Six square faces in GL order: +X, -X, +Y, -Y, +Z, -Z. Cached on the GPU by id() and version().
class CubeMap {
public:
    CubeMap();
    CubeMap(const CubeMap& other);
    CubeMap& operator=(const CubeMap& other);
    CubeMap(CubeMap&&) noexcept = default;
    CubeMap& operator=(CubeMap&&) noexcept = default;

    // The pixels; empty while let go (releasePixels). Drawing reads them through whole() and
    // atMost(), which make them again first.
    mutable std::array<Bitmap, 6> faces;

    int size() const { return faces[0].width ? faces[0].width : releasedSize_; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    void markChanged() { ++version_; }

    // How the faces are made again once let go (an asset reading its files); without one, the
    // faces are kept.
    void setReload(std::function<std::array<Bitmap, 6>()> reload) { reload_ = std::move(reload); }
    // The faces, made again first if they were let go.
    const std::array<Bitmap, 6>& whole() const;
    // The faces at no more than `side` texels a side, halved as mip levels are; a smaller copy is
    // made once and kept (it outlives releasePixels).
    const std::array<Bitmap, 6>& atMost(int side) const;
    // Lets the faces go when they can be made again: once the GL holds what it draws, the
    // pixels only take room.
    void releasePixels() const;

    // Direction through pixel (x, y) of face `face`, as a GL sampler reads it.
    static Vector3 direction(int face, int size, int x, int y);
    // A sky-like gradient by direction height: bottom below, horizon at the horizon, top above.
    static CubeMap fromGradient(int size, Color top, Color horizon, Color bottom);

private:
    uint64_t id_;
    uint32_t version_ = 0;
    std::function<std::array<Bitmap, 6>()> reload_;
    mutable int releasedSize_ = 0;
    mutable std::array<Bitmap, 6> smaller_;  // the atMost copy, of smallerSide_ for smallerVersion_
    mutable int smallerSide_ = 0;
    mutable uint32_t smallerVersion_ = 0;
};

}  // namespace hunt
