#pragma once
#include "engine/render/Matrix4.h"

namespace hunt {

class Transform;

// Local-to-world matrix of a transform: the product of the local translation-rotation-scale
// matrices from the root down, so non-uniform scales under rotated parents come out right.
Matrix4 worldMatrix(const Transform& transform);

// Whether `m` only moves, turns about the vertical and scales the same every way, so heights
// and elevations keep their meaning through it; `scale` is then how much larger it makes things.
bool keepsLevel(const Matrix4& m, float* scale = nullptr);

}  // namespace hunt
