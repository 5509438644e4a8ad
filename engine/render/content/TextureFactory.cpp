#include "engine/render/content/TextureFactory.h"

#include <algorithm>

#include "engine/math/ValueNoise.h"

namespace hunt {
namespace {

Color32 to32(Color c) {
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace

namespace {
// A gradient from `from` to `to` along y (vertical) or x.
Texture gradient(int w, int h, Color from, Color to, bool vertical) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    Bitmap img(w, h);
    const int steps = vertical ? h : w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = vertical ? y : x;
            float t = steps > 1 ? float(i) / (steps - 1) : 0.f;
            img.setPixel(x, y, to32(from + (to - from) * t));
        }
    Texture tex(std::move(img));
    tex.wrap = TextureWrap::Clamp;
    return tex;
}
}  // namespace

Texture TextureFactory::verticalGradient(int w, int h, Color top, Color bottom) {
    return gradient(w, h, top, bottom, true);
}

Texture TextureFactory::horizontalGradient(int w, int h, Color left, Color right) {
    return gradient(w, h, left, right, false);
}

Texture TextureFactory::valueNoise(int w, int h, uint32_t seed, int cells, int octaves, Color dark,
                                   Color light) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    cells = std::max(cells, 1);
    octaves = std::max(octaves, 1);
    ValueNoise noise(seed);
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Octaves wrap their lattice at a period of cells * 2^o so the texture tiles.
            float sum = 0, amp = 1, total = 0;
            for (int o = 0; o < octaves; ++o) {
                int period = cells << o;
                float fx = float(x) / w * period, fy = float(y) / h * period;
                int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                float tx = fx - ix, ty = fy - iy;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto at = [&](int a, int b) {
                    return noise.lattice((a % period) + o * 7919, (b % period) + o * 104729);
                };
                float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
                float bot = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
                sum += amp * (top + (bot - top) * ty);
                total += amp;
                amp *= 0.5f;
            }
            img.setPixel(x, y, to32(dark + (light - dark) * (sum / total)));
        }
    return Texture(std::move(img));
}

Texture TextureFactory::solid(Color c, int size) {
    size = std::max(size, 1);
    return Texture(Bitmap(size, size, to32(c)));
}

}  // namespace hunt
