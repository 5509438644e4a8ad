#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/CubeMap.h"
#include "engine/render/Bitmap.h"
#include "engine/render/content/TextureFactory.h"

namespace hunt {
namespace {

TEST(Bitmap, PngRoundTripKeepsPixelsAndRowOrder) {
    Bitmap img(3, 2);
    img.setPixel(0, 0, {255, 0, 0, 255});
    img.setPixel(2, 1, {0, 0, 255, 128});
    auto decoded = Bitmap::decode(img.encodePng());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, img.pixels);
}

// A PNG whose header claims the given size (the pixel data is never reached).
std::vector<uint8_t> pngClaiming(uint32_t w, uint32_t h) {
    std::vector<uint8_t> png = Bitmap(1, 1).encodePng();
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);  // IHDR width and height follow the 8-byte signature and chunk header
    put(20, h);
    return png;
}

TEST(Bitmap, RefusesBadAndOversizedData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    };
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"garbage", std::vector<uint8_t>(64, 0x42), "not a readable image"},
        {"too wide", pngClaiming(4097, 16), "exceeds"},
        {"too tall", pngClaiming(16, 100000), "exceeds"},
        {"truncated", [] {
             auto p = Bitmap(40, 40).encodePng();
             p.resize(p.size() / 2);
             return p;
         }(), "decoded"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Bitmap::decode(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    EXPECT_TRUE(Bitmap::decode(pngClaiming(1, 1), &error)) << error;  // the patch itself is harmless
}

// An IDAT chunk may be empty; a PNG that opens its image data with one decodes like the same PNG
// without it (the empty chunk once made the decoder copy no bytes into a buffer not yet made).
TEST(Bitmap, AnEmptyFirstImageDataChunkDecodesTheSame) {
    Bitmap img(4, 3);
    img.setPixel(1, 2, {10, 200, 30, 255});
    std::vector<uint8_t> png = img.encodePng();
    const size_t firstChunk = 8 + 12 + 13;  // signature, then IHDR: length, type, 13 bytes, CRC
    ASSERT_EQ(std::memcmp(png.data() + firstChunk + 4, "IDAT", 4), 0);
    const uint8_t emptyIdat[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
    png.insert(png.begin() + firstChunk, std::begin(emptyIdat), std::end(emptyIdat));
    std::string error;
    auto decoded = Bitmap::decode(png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->pixels, img.pixels);
}

TEST(TextureFactory, GradientsRunEndToEnd) {
    Texture v = TextureFactory::verticalGradient(2, 5, Color::white(), Color::black());
    EXPECT_EQ(v.image.pixel(1, 0), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(v.image.pixel(1, 4), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(v.image.pixel(0, 2).r, 128);
    Texture h = TextureFactory::horizontalGradient(5, 1, Color::red(), Color::blue());
    EXPECT_EQ(h.image.pixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(h.image.pixel(4, 0), (Color32{0, 0, 255, 255}));
}

TEST(TextureFactory, NoiseIsSeededVariedAndTiles) {
    auto a = TextureFactory::valueNoise(32, 32, 1, 4, 3, Color::black(), Color::white());
    auto b = TextureFactory::valueNoise(32, 32, 1, 4, 3, Color::black(), Color::white());
    auto c = TextureFactory::valueNoise(32, 32, 2, 4, 3, Color::black(), Color::white());
    EXPECT_EQ(a.image.pixels, b.image.pixels);
    EXPECT_NE(a.image.pixels, c.image.pixels);
    int lo = 255, hi = 0, seam = 0, inner = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            lo = std::min<int>(lo, a.image.pixel(x, y).r);
            hi = std::max<int>(hi, a.image.pixel(x, y).r);
        }
        // Across the wrap the step is no bigger than between neighbours inside.
        seam = std::max(seam, std::abs(a.image.pixel(31, y).r - a.image.pixel(0, y).r));
        inner = std::max(inner, std::abs(a.image.pixel(15, y).r - a.image.pixel(16, y).r));
    }
    EXPECT_GT(hi - lo, 60);
    EXPECT_LE(seam, std::max(inner, 1) * 2 + 4);
}

TEST(CubeMap, GradientFacesMatchTheirDirections) {
    CubeMap cube = CubeMap::fromGradient(8, Color::blue(), Color::white(), Color::red());
    EXPECT_EQ(cube.size(), 8);
    EXPECT_GT(cube.faces[2].pixel(4, 4).b, 230);  // +Y looks up
    EXPECT_LT(cube.faces[2].pixel(4, 4).r, 40);
    EXPECT_GT(cube.faces[3].pixel(4, 4).r, 230);  // -Y looks down
    EXPECT_LT(cube.faces[3].pixel(4, 4).b, 40);
    // Side faces: top rows are above the horizon.
    EXPECT_GT(cube.faces[4].pixel(4, 0).b, cube.faces[4].pixel(4, 7).b);
    Vector3 d = CubeMap::direction(0, 8, 4, 4);
    EXPECT_GT(d.x, 0.9f);
}

}  // namespace
}  // namespace hunt
