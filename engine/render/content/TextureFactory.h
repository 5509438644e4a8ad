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
    // A rifle scope seen through the eyepiece, for an overlay: black outside the round field, a
    // fine cross-hair that thickens toward the rim, and mil marks along both lines.
    static Texture scopeReticle(int size);
    // A plain aiming mark: an open ring and a centre dot, white on clear (tinted by the image).
    static Texture aimReticle(int size);
    // A soft ring (touch areas) or a filled disc (the touch stick's knob), white on clear.
    static Texture ring(int size, float thickness);
    static Texture disc(int size);
    // Wood cut along its length (u): growth rings drawn out into streaks by noise, with pores.
    static Texture woodGrain(int width, int height, uint32_t seed, Color dark, Color light);
    // Metal polished along u: fine streaks and a faint mottle between `dark` and `light`.
    static Texture brushedMetal(int width, int height, uint32_t seed, Color dark, Color light);
};

}  // namespace hunt
