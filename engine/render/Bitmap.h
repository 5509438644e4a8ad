#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace hunt {

// RGBA8 pixels, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    // Limits for images that come from outside (files, the network).
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxDecodedBytes = 64u * 1024 * 1024;

    Bitmap() = default;
    Bitmap(int w, int h, Color32 fill = {0, 0, 0, 255});

    bool empty() const { return width <= 0 || height <= 0; }
    Color32 pixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);

    // Decodes PNG or JPEG bytes (anything stb_image reads). Refuses images wider or taller than
    // kMaxSide or larger than kMaxDecodedBytes before decoding them; `error` says why.
    static std::optional<Bitmap> decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // The size an image's header claims, checked against the same limits, without decoding it.
    static bool probe(std::span<const uint8_t> bytes, int& width, int& height,
                      std::string* error = nullptr);
    static std::optional<Bitmap> load(const std::string& path, std::string* error = nullptr);

    std::vector<uint8_t> encodePng() const;
    bool writePng(const std::string& path) const;
};

}  // namespace hunt
