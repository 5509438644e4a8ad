#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

namespace hunt {

// Textures made by code: gradients for skies and fades, value noise for ground, bark and water.
class TextureFactory {
public:
    // Top row `top`, bottom row `bottom`, linear in between.
    static Texture verticalGradient(int width, int height, Color top, Color bottom);
    static Texture horizontalGradient(int width, int height, Color left, Color right);
    // Fractal value noise blending `dark` into `light`; `cells` lattice cells across the texture
    // at the coarsest octave. Tiles seamlessly when repeated.
    static Texture valueNoise(int width, int height, uint32_t seed, int cells, int octaves,
                              Color dark, Color light);
    static Texture solid(Color c, int size = 1);
};

}  // namespace hunt
