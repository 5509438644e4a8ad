#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/CubemapAsset.h"
#include "engine/render/RenderAssetLoaders.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Bitmap.h"
#include "engine/render/TextureAsset.h"
#include "engine/render/content/MipChain.h"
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

// A texture decoded later reads its header now, refusing what decode refuses there, and gives
// the same pixels as decode when first asked; pixels that turn out damaged read as white, with
// one warning naming the texture.
TEST(TextureAsset, DecodeLaterDecodesOnFirstUseTheSamePixels) {
    Bitmap img(40, 30);
    img.setPixel(3, 7, {10, 200, 30, 255});
    const std::vector<uint8_t> png = img.encodePng();
    std::string error;
    auto later = TextureAsset::decodeLater(png, &error);
    ASSERT_TRUE(later) << error;
    EXPECT_FALSE(later->decoded());
    EXPECT_EQ(later->width(), 40);
    EXPECT_EQ(later->height(), 30);
    const uint32_t version = later->texture()->version();
    EXPECT_TRUE(later->decoded());
    EXPECT_EQ(later->texture()->version(), version) << "decoded once";
    EXPECT_EQ(later->texture()->image.pixels,
              TextureAsset::decode(png, &error)->texture()->image.pixels);

    std::vector<uint8_t> damaged = png;
    damaged.resize(damaged.size() / 2);
    auto bad = TextureAsset::decodeLater(damaged, &error);
    ASSERT_TRUE(bad) << "its header is whole";
    bad->setName("Half");
    Log::takeRecent();
    Log::setQuiet(true);
    EXPECT_EQ(bad->texture()->width(), 1);
    EXPECT_EQ(bad->texture()->image.pixel(0, 0), (Color32{255, 255, 255, 255}));
    Log::setQuiet(false);
    const std::vector<std::string> lines = Log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("texture Half: image could not be decoded"), std::string::npos)
        << lines[0];

    const std::vector<uint8_t> refused[] = {
        {}, std::vector<uint8_t>(64, 0x42), pngClaiming(4097, 16)};
    for (const auto& bytes : refused) {
        std::string now, deferred;
        EXPECT_FALSE(TextureAsset::decode(bytes, &now));
        EXPECT_FALSE(TextureAsset::decodeLater(bytes, &deferred));
        EXPECT_EQ(deferred, now);
    }
}

// Texture files and cube-map skies of the data folder are refused at load for what their headers
// say, and otherwise decoded when first asked for, to the pixels of the files; a sky face whose
// pixels are damaged reads white, with one warning.
TEST(TextureAsset, FilesAndSkiesDecodeWhenFirstAskedFor) {
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("hunt_lazy_textures_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "textures");
    auto write = [](const fs::path& file, const std::vector<uint8_t>& bytes) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    Bitmap img(8, 8, {20, 40, 60, 255});
    img.setPixel(5, 2, {250, 0, 0, 255});
    const std::vector<uint8_t> png = img.encodePng();
    std::vector<uint8_t> damaged = png;
    damaged.resize(damaged.size() - 20);  // the end of the image data and the end chunk
    write(data / "textures" / "Grid.png", png);
    write(data / "textures" / "Wide.png", pngClaiming(5000, 8));
    const char* faces[6] = {"right", "left", "top", "bottom", "front", "back"};
    for (int f = 0; f < 6; ++f) {
        write(data / "skies" / "Clear" / (std::string(faces[f]) + ".png"), png);
        write(data / "skies" / "Torn" / (std::string(faces[f]) + ".png"), f == 2 ? damaged : png);
        write(data / "skies" / "Odd" / (std::string(faces[f]) + ".png"),
              f == 3 ? Bitmap(4, 4).encodePng() : png);
    }
    AssetRegistry assets;
    assets.setDataFolder(data.string());
    installRenderAssetLoaders(assets);

    TextureAsset* grid = assets.get<TextureAsset>("Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->decoded());
    EXPECT_EQ(grid->width(), 8);
    EXPECT_EQ(grid->texture()->image.pixels, img.pixels);
    std::string why;
    EXPECT_EQ(assets.get<TextureAsset>("Wide", &why), nullptr);
    EXPECT_NE(why.find("exceeds"), std::string::npos) << why;

    CubemapAsset* clear = assets.get<CubemapAsset>("Clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->decoded());
    EXPECT_EQ(clear->size(), 8);
    for (const Bitmap& face : clear->cubeMap()->faces) EXPECT_EQ(face.pixels, img.pixels);
    EXPECT_EQ(assets.get<CubemapAsset>("Odd", &why), nullptr);
    EXPECT_NE(why.find("bottom.png: cube faces must be square and of one size"), std::string::npos)
        << why;

    CubemapAsset* torn = assets.get<CubemapAsset>("Torn");
    ASSERT_NE(torn, nullptr) << "its headers are whole";
    Log::takeRecent();
    Log::setQuiet(true);
    const auto& cube = *torn->cubeMap();
    Log::setQuiet(false);
    EXPECT_EQ(cube.faces[2].pixel(5, 2), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(cube.faces[2].width, 8);
    EXPECT_EQ(cube.faces[3].pixels, img.pixels);
    const std::vector<std::string> lines = Log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cube map Torn, face 2"), std::string::npos) << lines[0];
    fs::remove_all(data);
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

// A texture read from its file later holds only where it is: the file's pixels when first
// asked for, white with a warning when the file has gone meanwhile.
TEST(TextureAsset, DecodeFileLaterReadsTheFileWhenFirstAsked) {
    const auto dir = std::filesystem::temp_directory_path() / ("hunt_tex_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Bitmap img(8, 6);
    img.setPixel(3, 2, {10, 200, 30, 255});
    const std::vector<uint8_t> png = img.encodePng();
    const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string();
    for (const std::string& file : {a, b})
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    std::string error;
    auto later = TextureAsset::decodeFileLater(a, 1 << 20, &error);
    ASSERT_TRUE(later) << error;
    EXPECT_FALSE(later->decoded());
    EXPECT_EQ(later->width(), 8);
    EXPECT_EQ(later->texture()->image.pixels, img.pixels);
    EXPECT_TRUE(later->decoded());

    auto gone = TextureAsset::decodeFileLater(b, 1 << 20, &error);
    ASSERT_TRUE(gone) << error;
    gone->setName("Gone");
    std::filesystem::remove(b);
    Log::takeRecent();
    Log::setQuiet(true);
    EXPECT_EQ(gone->texture()->image.pixel(0, 0), (Color32{255, 255, 255, 255}));
    Log::setQuiet(false);
    const std::vector<std::string> lines = Log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("texture Gone: " + b + ": cannot be read"), std::string::npos) << lines[0];

    // An image inside a larger file is read back from its place; a file cut short since reads
    // white.
    const std::string packed = (dir / "packed.bin").string();
    {
        std::ofstream out(packed, std::ios::binary);
        out << "0123456789";
        out.write(reinterpret_cast<const char*>(png.data()), png.size());
        out << "tail";
    }
    auto inside = TextureAsset::decodeFileRangeLater(packed, 10, png, &error);
    ASSERT_TRUE(inside) << error;
    EXPECT_FALSE(inside->decoded());
    EXPECT_EQ(inside->texture()->image.pixels, img.pixels);
    auto cut = TextureAsset::decodeFileRangeLater(packed, 10, png, &error);
    ASSERT_TRUE(cut) << error;
    cut->setName("Cut");
    std::filesystem::resize_file(packed, 20);
    Log::setQuiet(true);
    EXPECT_EQ(cut->texture()->image.pixel(0, 0), (Color32{255, 255, 255, 255}));
    Log::setQuiet(false);
    const std::vector<std::string> cutLines = Log::takeRecent();
    ASSERT_EQ(cutLines.size(), 1u);
    EXPECT_NE(cutLines[0].find("texture Cut: " + packed + ": cannot be read (ends before"), std::string::npos)
        << cutLines[0];

    EXPECT_FALSE(TextureAsset::decodeFileLater(b, 1 << 20, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_FALSE(TextureAsset::decodeFileLater(a, 16, &error)) << "larger than allowed";
    std::filesystem::remove_all(dir);
}

// A cube map read from files holds nothing of them till asked; once its faces are let go it
// reads them again, and a face whose file has gone since reads white with a log line.
TEST(CubemapAsset, FacesFromFilesAreReadAgainAfterBeingLetGo) {
    const auto dir = std::filesystem::temp_directory_path() / ("hunt_cube_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::array<std::string, 6> files;
    for (int f = 0; f < 6; ++f) {
        files[f] = (dir / ("face" + std::to_string(f) + ".png")).string();
        const std::vector<uint8_t> png = Bitmap(4, 4, {uint8_t(40 * f), 0, 0, 255}).encodePng();
        std::ofstream(files[f], std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    auto cube = CubemapAsset::decodeFilesLater(files, 4, 1 << 20);
    EXPECT_FALSE(cube->decoded());
    EXPECT_EQ(cube->size(), 4);
    std::shared_ptr<const CubeMap> map = cube->cubeMap();
    EXPECT_EQ(map->faces[5].pixel(1, 1).r, 200);
    map->releasePixels();
    EXPECT_TRUE(map->faces[5].empty());
    std::filesystem::remove(files[2]);
    Log::takeRecent();
    Log::setQuiet(true);
    const std::array<Bitmap, 6>& again = map->whole();
    Log::setQuiet(false);
    EXPECT_EQ(again[5].pixel(1, 1).r, 200);
    EXPECT_EQ(again[2].pixel(1, 1).r, 255);
    EXPECT_EQ(again[2].pixel(1, 1).g, 255);
    const std::vector<std::string> lines = Log::takeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("face 2"), std::string::npos) << lines[0];
    // Once edited, the faces are the asset's own and are kept.
    cube->edit().faces[0].setPixel(0, 0, {1, 2, 3, 255});
    map->releasePixels();
    EXPECT_EQ(map->faces[0].pixel(0, 0).g, 2);
    std::filesystem::remove_all(dir);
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

// The scope reticle is worked out only where its lines and marks can reach; its pixels are the
// ones the plain pixel-by-pixel drawing gave (FNV-1a of the RGBA bytes at the game's sizes).
TEST(TextureFactory, ScopeReticleKeepsItsPixels) {
    const std::pair<int, uint64_t> sizes[] = {
        {720, 15691783963629818437ull}, {64, 814864718326637061ull}, {16, 3345232365680978917ull}};
    for (const auto& [size, digest] : sizes) {
        const Texture t = TextureFactory::scopeReticle(size);
        uint64_t h = 0xcbf29ce484222325ull;
        for (uint8_t b : t.image.pixels) h = (h ^ b) * 0x100000001b3ull;
        EXPECT_EQ(h, digest) << size;
    }
}


TEST(MipChain, HalvesDownToOneTexelAveragingEachSquare) {
    Bitmap img(5, 3, {0, 0, 0, 0});
    img.setPixel(0, 0, {255, 100, 0, 255});
    img.setPixel(1, 0, {255, 100, 0, 255});
    img.setPixel(0, 1, {0, 100, 0, 255});
    img.setPixel(1, 1, {0, 100, 255, 255});
    img.setPixel(4, 0, {255, 255, 255, 255});  // the odd column: left out
    const Bitmap half = MipChain::halved(img);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.pixel(0, 0), (Color32{128, 100, 64, 255}));
    EXPECT_EQ(half.pixel(1, 0), (Color32{0, 0, 0, 0}));
    const Bitmap one = MipChain::halved(half);
    ASSERT_EQ(one.width, 1);
    ASSERT_EQ(one.height, 1);
    EXPECT_EQ(one.pixel(0, 0), (Color32{64, 50, 32, 128}));
    EXPECT_TRUE(MipChain::halved(Bitmap()).empty());

    struct Case { int w, h, levels; };
    for (const Case c : {Case{1, 1, 1}, Case{256, 256, 9}, Case{5, 3, 3}, Case{1, 40, 6}, Case{0, 4, 0}})
        EXPECT_EQ(MipChain::levelCount(c.w, c.h), c.levels) << c.w << "x" << c.h;
}


// The built-in textures made by code wait for their first use, at the size they will have, and
// then hold the pixels and settings the texture factory makes; a copy made before that use makes
// its own.
TEST(TextureAsset, BuiltInTexturesAreMadeOnFirstUseAsTheFactoryMakesThem) {
    struct Case {
        const char* name;
        Texture made;
    };
    const Case cases[] = {
        {"ScopeReticle", TextureFactory::scopeReticle(720)},
        {"RockNoise", TextureFactory::valueNoise(128, 128, 4, 10, 5, {0.35f, 0.34f, 0.32f, 1}, {0.62f, 0.60f, 0.57f, 1})},
        {"WalnutGrain", TextureFactory::woodGrain(256, 128, 21, {0.14f, 0.075f, 0.04f, 1}, {0.43f, 0.26f, 0.14f, 1})},
        {"TouchRing", TextureFactory::ring(128, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TextureAsset::procedural(c.name);
        ASSERT_TRUE(t);
        auto copy = t->copy();
        EXPECT_FALSE(t->decoded());
        EXPECT_EQ(t->width(), c.made.width());
        EXPECT_EQ(t->height(), c.made.height());
        for (const TextureAsset* a : {t.get(), copy.get()}) {
            const Texture& tex = *a->texture();
            EXPECT_TRUE(a->decoded());
            EXPECT_EQ(tex.image.pixels, c.made.image.pixels);
            EXPECT_EQ(tex.wrap, c.made.wrap);
            EXPECT_EQ(tex.filter, c.made.filter);
            EXPECT_EQ(tex.mipmaps, c.made.mipmaps);
        }
        EXPECT_NE(t->texture().get(), copy->texture().get());
    }
}

}  // namespace
}  // namespace hunt
