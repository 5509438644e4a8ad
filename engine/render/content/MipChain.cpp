/*
 * Box-filters a four-channel image down one mipmap level per call and counts the levels; feeding
 * each result back into halved levelCount - 1 times ends at 1x1.
 */
#include "engine/render/content/MipChain.h"

#include <algorithm>

namespace hunt::MipChain {

Bitmap halved(const Bitmap& level) {
    if (level.empty()) return {};
    const int w = std::max(1, level.width / 2), h = std::max(1, level.height / 2);
    Bitmap out(w, h);
    const size_t row = static_cast<size_t>(level.width) * 4;
    for (int y = 0; y < h; ++y) {
        // A side of one texel has nothing to pair with: it is read twice.
        const uint8_t* a = &level.pixels[static_cast<size_t>(std::min(2 * y, level.height - 1)) * row];
        const uint8_t* b = &level.pixels[static_cast<size_t>(std::min(2 * y + 1, level.height - 1)) * row];
        uint8_t* dst = &out.pixels[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const size_t x0 = static_cast<size_t>(std::min(2 * x, level.width - 1)) * 4;
            const size_t x1 = static_cast<size_t>(std::min(2 * x + 1, level.width - 1)) * 4;
            // Adding 2 before dividing rounds to nearest: 1, 1, 1, 0 sum to 3 and give 1, not 0.
            for (int c = 0; c < 4; ++c)
                dst[x * 4 + c] = static_cast<uint8_t>((a[x0 + c] + a[x1 + c] + b[x0 + c] + b[x1 + c] + 2) / 4);
        }
    }
    return out;
}

int levelCount(int width, int height) {
    int n = 1;
    // The longer side sets the count: 5x3 goes 5, 2, 1, so n ends at 3.
    for (int side = std::max(width, height); side > 1; side /= 2) ++n;
    return width > 0 && height > 0 ? n : 0;
}

}  // namespace hunt::MipChain
