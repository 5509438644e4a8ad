#pragma once
#include "engine/render/Matrix4.h"

namespace hunt {

class Transform;

// Local-to-world matrix of a transform: the product of the local translation-rotation-scale
// matrices from the root down, so non-uniform scales under rotated parents come out right.
Matrix4 worldMatrix(const Transform& transform);

}  // namespace hunt
