#pragma once
#include <array>
#include <cstdint>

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

    std::array<Bitmap, 6> faces;

    int size() const { return faces[0].width; }
    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }
    void markChanged() { ++version_; }

    // Direction through pixel (x, y) of face `face`, as a GL sampler reads it.
    static Vector3 direction(int face, int size, int x, int y);
    // A sky-like gradient by direction height: bottom below, horizon at the horizon, top above.
    static CubeMap fromGradient(int size, Color top, Color horizon, Color bottom);

private:
    uint64_t id_;
    uint32_t version_ = 0;
};

}  // namespace hunt
