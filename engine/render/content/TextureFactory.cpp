/*
 * Paints textures on the CPU, one pixel at a time. Each public function raises its size to a
 * usable minimum, fills a Bitmap with colours packed by to32 and moves it into a Texture; nothing
 * is kept between calls. The patterns are of three kinds: linear gradients, blends of two colours
 * driven by seeded noise, and shapes whose soft edges come from a signed distance passed through
 * cover.
 */
#include "engine/render/content/TextureFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/math/ValueNoise.h"

namespace hunt {
namespace {

// Clamping comes first because a value outside 0 to 1 would not fit a byte. Adding 0.5 rounds to
// the nearest step: 0.5 gives 127.5 + 0.5 = 128.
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
            // Dividing by steps - 1 lets the last row or column reach `to`: five steps give 0,
            // 0.25, 0.5, 0.75 and 1. A single step stays at `from`.
            float t = steps > 1 ? float(i) / (steps - 1) : 0.f;
            img.setPixel(x, y, to32(from + (to - from) * t));
        }
    Texture tex(std::move(img));
    // With a repeating wrap, filtering at one end would blend in the colour of the opposite end.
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
                // Each octave doubles the lattice: cells = 4 gives periods of 4, 8 and 16. The
                // pixel's own cell stays below the period, so only the +1 neighbours reach it and
                // wrap round to 0.
                int period = cells << o;
                float fx = float(x) / w * period, fy = float(y) / h * period;
                int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                float tx = fx - ix, ty = fy - iy;
                // Smoothstep easing: the slope is zero at the lattice points, so cell borders do
                // not show as creases. A t of 0.25 becomes about 0.156.
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                auto at = [&](int a, int b) {
                    // The offsets are added after the wrap, so each octave reads its own part of
                    // the lattice without disturbing the tiling.
                    return noise.lattice((a % period) + o * 7919, (b % period) + o * 104729);
                };
                float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
                float bot = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
                sum += amp * (top + (bot - top) * ty);
                total += amp;
                amp *= 0.5f;
            }
            // Dividing by the summed amplitudes (1 + 0.5 + 0.25 = 1.75 for three octaves) makes
            // this a weighted average, so more octaves do not brighten the picture.
            img.setPixel(x, y, to32(dark + (light - dark) * (sum / total)));
        }
    return Texture(std::move(img));
}

Texture TextureFactory::solid(Color c, int size) {
    size = std::max(size, 1);
    return Texture(Bitmap(size, size, to32(c)));
}

Texture TextureFactory::woodGrain(int w, int h, uint32_t seed, Color dark, Color light) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    ValueNoise noise(seed);
    // A separate seed keeps the pores from following the wobble of the rings.
    ValueNoise pores(seed + 101);
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / w, v = float(y) / h;
            // Rings run along u: the wobble across them comes from noise stretched along u.
            const float wobble = noise.fractal(u * 2, v * 4, 3);
            // Seven rings across the height, bent by the wobble. Keeping only the fraction gives
            // the place within a ring, from 0 to 1.
            float ring = v * 7 + wobble * 1.4f;
            ring -= std::floor(ring);
            // The sine peaks in the middle of a ring and the sixth power narrows that peak: a
            // quarter of the way in, 0.707 drops to 0.125.
            const float late = std::pow(std::sin(ring * 3.14159265f), 6.f);  // dark latewood bands
            const float fleck = pores.sample(u * 90, v * 30) > 0.82f ? 0.25f : 0.f;
            // With a wobble of 0.5 and no fleck, t goes from 0.8 at a ring's edge down to 0.3 at
            // its middle.
            const float t = std::clamp(0.8f - late * 0.5f - fleck + (wobble - 0.5f) * 0.25f, 0.f, 1.f);
            img.setPixel(x, y, to32(dark + (light - dark) * t));
        }
    return Texture(std::move(img));
}

Texture TextureFactory::brushedMetal(int w, int h, uint32_t seed, Color dark, Color light) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    ValueNoise noise(seed);
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = float(x) / w, v = float(y) / h;
            // The coordinate runs 24 times faster down v than along u, which stretches the noise
            // into thin lines along u.
            const float streak = noise.sample(u * 4, v * 96);
            // The offsets take the mottle from another region of the same noise than the streaks.
            const float mottle = noise.fractal(u * 6 + 17, v * 6 + 5, 3);
            const float t = std::clamp(0.25f + streak * 0.35f + (mottle - 0.5f) * 0.5f, 0.f, 1.f);
            img.setPixel(x, y, to32(dark + (light - dark) * t));
        }
    return Texture(std::move(img));
}

namespace {
// Coverage of a 1-pixel-soft edge at signed distance d (inside when negative).
float cover(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }
// Shapes keep one constant colour and put their coverage into alpha alone.
Color32 gray(float value, float alpha) { return to32({value, value, value, alpha}); }
}  // namespace

Texture TextureFactory::scopeReticle(int size) {
    size = std::max(size, 16);
    Bitmap img(size, size);
    // Line and mark widths are given for a 512-pixel picture and scaled by px: at size 1024 the
    // thin lines have a half width of 1.8 pixels.
    const float c = size * 0.5f, field = size * 0.485f, px = size / 512.f;
    // Lines and marks cover nothing farther than this from both lines (the longest mark, and a
    // pixel to spare): most pixels skip them.
    const float reach = 9.f * px + 1.f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, so the picture is symmetric about c: at size
            // 512, columns 255 and 256 lie at -0.5 and 0.5.
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            float ink = 1 - cover(r - field);                          // the tube's black
            // The darkening starts at 86% of the field and grows linearly to 0.55 at the rim, so
            // at 93% it is 0.275.
            ink = std::max(ink, std::clamp((r - field * 0.86f) / (field * 0.14f), 0.f, 1.f) * 0.55f);  // vignette
            if (std::min(std::abs(dx), std::abs(dy)) >= reach) {
                img.setPixel(x, y, gray(0, std::clamp(ink, 0.f, 1.f)));
                continue;
            }
            // Thin lines in the middle, posts from 60% of the field outward.
            const float thin = 0.9f * px, post = 4.5f * px;
            const float half = r > field * 0.6f ? post : thin;
            const float line = std::max(cover(std::abs(dx) - half), cover(std::abs(dy) - half));
            // Overlapping shapes take the larger coverage rather than a sum, so soft edges do not
            // get heavier where they cross.
            ink = std::max(ink, line);
            // Mil marks every 6% of the field along both lines, a longer one every fifth.
            for (int axis = 0; axis < 2; ++axis) {
                const float along = axis ? dy : dx, across = axis ? dx : dy;
                const float step = field * 0.06f;
                const float k = std::round(along / step);
                // No mark is drawn at the crossing itself, nor beyond 60% of the field, where the
                // posts take over.
                if (k == 0 || std::abs(k * step) > field * 0.6f) continue;
                // The remainder is 0 for negative multiples of five too, so the long marks fall on
                // both sides of the centre.
                const float len = (static_cast<int>(k) % 5 == 0 ? 9.f : 5.f) * px;
                // The product of the two coverages keeps only the overlap of two strips, which is
                // a short bar across the line.
                const float mark = cover(std::abs(along - k * step) - thin) * cover(std::abs(across) - len);
                ink = std::max(ink, mark);
            }
            img.setPixel(x, y, gray(0, std::clamp(ink, 0.f, 1.f)));
        }
    return Texture(std::move(img));
}

Texture TextureFactory::aimReticle(int size) {
    size = std::max(size, 8);
    Bitmap img(size, size);
    // The lower limit keeps the ring visible in small pictures: at size 16, 6% would be less than
    // one pixel.
    const float c = size * 0.5f, outer = size * 0.42f, width = std::max(1.5f, size * 0.06f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = cover(std::abs(r - outer) - width * 0.5f);
            // Gaps at the four points of the compass.
            if (std::min(std::abs(dx), std::abs(dy)) < size * 0.08f) a = 0;
            // The dot has to come after the gaps, since they also clear the centre.
            a = std::max(a, cover(r - size * 0.06f));
            img.setPixel(x, y, gray(1, a));
        }
    return Texture(std::move(img));
}

Texture TextureFactory::ring(int size, float thickness) {
    size = std::max(size, 8);
    Bitmap img(size, size);
    // The margin lets the soft edge fade out before the picture's border: on the axis the
    // outermost pixel centre lies 1 pixel beyond `outer`, where cover gives 0.
    const float c = size * 0.5f, outer = size * 0.5f - 1.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The thickness is measured inward from `outer`: at size 64 and thickness 4 the band
            // covers radii 26.5 to 30.5.
            const float a = cover(std::abs(r - (outer - thickness * 0.5f)) - thickness * 0.5f);
            img.setPixel(x, y, gray(1, a));
        }
    return Texture(std::move(img));
}

Texture TextureFactory::disc(int size) {
    size = std::max(size, 8);
    Bitmap img(size, size);
    const float c = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            // The same 1.5 pixel margin as in ring keeps the disc's edge from being cut flat at
            // the border.
            img.setPixel(x, y, gray(1, cover(std::sqrt(dx * dx + dy * dy) - (c - 1.5f))));
        }
    return Texture(std::move(img));
}

}  // namespace hunt
