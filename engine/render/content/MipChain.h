#pragma once
#include "engine/render/Bitmap.h"

namespace hunt {

// The levels of a texture's mipmap chain, worked out here rather than by the GL: software GL
// slows every later draw that samples a texture it filled itself (its mipmap generation renders
// into the texture), so the renderer uploads each level it is given.
namespace MipChain {

// The next level down: half the size in each direction (rounded down, never under 1), each texel
// the mean of the 2x2 texels it covers; on an odd side the last row or column is left out, as
// the GL's own box filter does.
Bitmap halved(const Bitmap& level);

// How many levels a full chain of an image this size has, the image itself included.
int levelCount(int width, int height);

}  // namespace MipChain
}  // namespace hunt
