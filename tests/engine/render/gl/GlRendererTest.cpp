#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "RenderTestSupport.h"
#include "ReferenceScene.h"
#include "engine/math/HeightField.h"
#include "engine/render/content/GroundHorizon.h"
#include "engine/render/content/Impostor.h"
#include "engine/render/content/Terrain.h"
#include "engine/render/content/MeshFactory.h"

namespace hunt {
namespace {

using test::changedFraction;
using test::openOffscreen;

RenderCamera solidCamera(Color background) {
    RenderCamera cam;
    cam.clear = ClearFlags::SolidColor;
    cam.background = background;
    return cam;
}

DrawItem unlitBox(Vector3 at, Color c, int layer = 0) {
    DrawItem d{MeshFactory::shared(Primitive::Box), Matrix4::trs(at, {}, {2, 2, 2}), {}, layer};
    d.material.color = c;
    d.material.unlit = true;
    return d;
}

TEST(GlRenderer, ClearsAndReadsBackTopRowFirst) {
    auto gl = openOffscreen(64, 36);
    ASSERT_TRUE(gl.renderer);
    RenderFrame f;
    f.cameras.push_back(solidCamera({1, 0, 0, 1}));
    UiQuad corner;
    corner.rect = {0, 0, 320, 180};  // top-left quarter of the 1280x720 canvas
    corner.color = {0, 0, 1, 1};
    f.interface.push_back(corner);
    gl.renderer->render(f);
    Bitmap img = gl.renderer->readPixels();
    ASSERT_EQ(img.width, 64);
    EXPECT_EQ(img.pixel(2, 2), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(img.pixel(60, 30), (Color32{255, 0, 0, 255}));

    auto path = std::filesystem::temp_directory_path() / "hunt_render_shot.png";
    ASSERT_TRUE(gl.renderer->screenshot(path.string()));
    auto back = Bitmap::load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, img.pixels);
}

TEST(GlRenderer, CamerasDrawByDepthInTheirViewportsAndMasks) {
    auto gl = openOffscreen(80, 40);
    ASSERT_TRUE(gl.renderer);
    RenderFrame f;
    // Listed out of order: the overlay (depth 1) must land on top of the main camera (depth 0).
    RenderCamera overlay = solidCamera({0, 1, 0, 1});
    overlay.depth = 1;
    overlay.viewport = {0.5f, 0, 0.5f, 1};
    overlay.cullingMask = 1u << 5;
    overlay.position = {0, 0, -10};
    RenderCamera main = solidCamera({0, 0, 0, 1});
    main.position = {0, 0, -10};
    main.cullingMask = ~(1u << 5);
    f.cameras = {overlay, main};
    f.items.push_back(unlitBox({0, 0, 0}, Color::red(), 5));  // only the overlay sees it
    gl.renderer->render(f);
    Bitmap img = gl.renderer->readPixels();
    EXPECT_EQ(img.pixel(20, 20), (Color32{0, 0, 0, 255}));    // main: layer 5 culled
    EXPECT_EQ(img.pixel(45, 5), (Color32{0, 255, 0, 255}));   // overlay background
    EXPECT_EQ(img.pixel(60, 20), (Color32{255, 0, 0, 255}));  // overlay centre sees the box
    EXPECT_EQ(gl.renderer->stats().cameras, 2);

    // Depth-only keeps the colour below; the sky fills a camera with the Skybox flag.
    RenderFrame g;
    RenderCamera sky;
    sky.clear = ClearFlags::Skybox;
    g.sky.top = g.sky.horizon = g.sky.bottom = {1, 1, 0, 1};
    RenderCamera keep = solidCamera({0, 0, 1, 1});
    keep.clear = ClearFlags::DepthOnly;
    keep.depth = 5;
    keep.viewport = {0, 0, 0.5f, 1};
    g.cameras = {sky, keep};
    gl.renderer->render(g);
    img = gl.renderer->readPixels();
    EXPECT_EQ(img.pixel(10, 20), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(img.pixel(70, 20), (Color32{255, 255, 0, 255}));
}

TEST(GlRenderer, TransparentItemsBlendBackToFrontWhateverTheListOrder) {
    auto gl = openOffscreen(32, 32);
    ASSERT_TRUE(gl.renderer);
    auto draw = [&](bool nearFirst) {
        RenderFrame f;
        RenderCamera cam = solidCamera({0, 0, 0, 1});
        cam.position = {0, 0, -10};
        f.cameras.push_back(cam);
        DrawItem nearRed = unlitBox({0, 0, -2}, {1, 0, 0, 0.5f});
        DrawItem farBlue = unlitBox({0, 0, 2}, {0, 0, 1, 0.5f});
        nearRed.material.transparent = farBlue.material.transparent = true;
        if (nearFirst)
            f.items = {nearRed, farBlue};
        else
            f.items = {farBlue, nearRed};
        gl.renderer->render(f);
        return gl.renderer->readPixels().pixel(16, 16);
    };
    Color32 a = draw(true), b = draw(false);
    EXPECT_EQ(a, b);
    // Blue first at half, then red over it at half: red 128, blue 64.
    EXPECT_NEAR(a.r, 128, 3);
    EXPECT_NEAR(a.b, 64, 3);
}

TEST(GlRenderer, CachesMeshesByIdentityAndVersion) {
    auto gl = openOffscreen(32, 32);
    ASSERT_TRUE(gl.renderer);
    RenderFrame f;
    RenderCamera cam = solidCamera({0, 0, 0, 1});
    cam.position = {0, 0, -10};
    f.cameras.push_back(cam);
    auto mesh = std::make_shared<Mesh>(MeshFactory::box({2, 2, 2}));
    DrawItem d{mesh, Matrix4::identity(), {}, 0};
    d.material.unlit = true;
    f.items = {d, d, d};
    gl.renderer->render(f);
    EXPECT_EQ(gl.renderer->cachedMeshCount(), 1u);
    EXPECT_EQ(gl.renderer->stats().drawCalls, 3);
    EXPECT_EQ(gl.renderer->readPixels().pixel(16, 16), (Color32{255, 255, 255, 255}));

    // Editing the mesh and bumping its version shows the new data.
    mesh->setColor({0, 1, 0, 1});
    f.items = {d};
    gl.renderer->render(f);
    EXPECT_EQ(gl.renderer->readPixels().pixel(16, 16), (Color32{0, 255, 0, 255}));

    // Once nothing holds the mesh its GPU copy goes within a second's worth of frames.
    mesh.reset();
    d.mesh.reset();
    f.items.clear();
    for (int i = 0; i < 60; ++i) gl.renderer->render(f);
    EXPECT_EQ(gl.renderer->cachedMeshCount(), 0u);
}

// Fog, the tint pass and an interface fill amount each change the picture visibly.
TEST(GlRenderer, FogTintAndFillChangeThePicture) {
    auto gl = openOffscreen(160, 90);
    ASSERT_TRUE(gl.renderer);
    auto scene = test::makeReferenceScene();
    gl.renderer->render(scene.frame);
    Bitmap base = gl.renderer->readPixels();

    struct Case {
        const char* what;
        std::function<void(RenderFrame&)> change;
        double minChanged;
    };
    std::vector<Case> cases = {
        {"exp2 fog", [](RenderFrame& f) {
             f.fog = {true, FogMode::ExponentialSquared, {0.8f, 0.8f, 0.85f, 1}, 0.08f, 0, 0};
         }, 0.3},
        {"linear fog", [](RenderFrame& f) {
             f.fog = {true, FogMode::Linear, {0.1f, 0.1f, 0.1f, 1}, 0, 5, 30};
         }, 0.3},
        {"tint", [](RenderFrame& f) {
             f.cameras[0].tint = {true, {1, 0.3f, 0.3f, 1}};
         }, 0.5},
        {"fill", [&](RenderFrame& f) {
             std::get<UiQuad>(f.interface[scene.barIndex]).fillAmount = 0.1f;
         }, 0.003},
    };
    for (const Case& c : cases) {
        RenderFrame f = scene.frame;
        c.change(f);
        gl.renderer->render(f);
        Bitmap changed = gl.renderer->readPixels();
        EXPECT_GT(changedFraction(base, changed), c.minChanged) << c.what;
    }

    // The tint multiplies: green and blue fall, red stays.
    RenderFrame world = scene.frame;
    world.interface.clear();
    gl.renderer->render(world);
    Bitmap plain = gl.renderer->readPixels();
    RenderFrame tinted = world;
    tinted.cameras[0].tint = {true, {1, 0, 0, 1}};
    gl.renderer->render(tinted);
    Bitmap red = gl.renderer->readPixels();
    for (int y = 0; y < 90; y += 10)
        for (int x = 0; x < 160; x += 10) {
            EXPECT_EQ(red.pixel(x, y).g, 0);
            EXPECT_EQ(red.pixel(x, y).r, plain.pixel(x, y).r) << x << "," << y;
        }

    // The fill covers the bar from the left: its right end shows the bar's backing once reduced.
    RenderFrame less = scene.frame;
    std::get<UiQuad>(less.interface[scene.barIndex]).fillAmount = 0.1f;
    gl.renderer->render(less);
    Bitmap bar = gl.renderer->readPixels();
    int y = int(660 / 720.0 * 90), leftX = int(60 / 1280.0 * 160), rightX = int(300 / 1280.0 * 160);
    EXPECT_GT(bar.pixel(leftX, y).r, 200);
    EXPECT_LT(bar.pixel(rightX, y).r, 120);
    EXPECT_GT(base.pixel(rightX, y).r, 200);
}

TEST(GlRenderer, CubeMapSkyAndReflection) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    RenderFrame f;
    RenderCamera cam;
    cam.position = {0, 0, -5};
    cam.rotation = Quaternion::euler(-60, 0, 0);  // looking up at the sky
    f.cameras.push_back(cam);
    auto cube = std::make_shared<CubeMap>(CubeMap::fromGradient(8, Color::blue(), Color::white(), Color::red()));
    f.sky.mode = SkyMode::CubeMap;
    f.sky.cube = cube;
    gl.renderer->render(f);
    Color32 up = gl.renderer->readPixels().pixel(32, 10);
    EXPECT_GT(up.b, 200);
    EXPECT_LT(up.r, 120);

    // A mirror sphere below the camera reflects the red bottom of the cube.
    cam.rotation = Quaternion::euler(0, 0, 0);
    cam.position = {0, 3, -3};
    cam.rotation = Quaternion::lookRotation(Vector3(0, -3, 3).normalized());
    f.cameras = {cam};
    DrawItem ball{MeshFactory::shared(Primitive::Sphere), Matrix4::scale({2, 2, 2}), {}, 0};
    ball.material.cube = cube;
    ball.material.reflection = 1;
    ball.material.color = Color::black();
    f.items.push_back(ball);
    gl.renderer->render(f);
    Color32 centre = gl.renderer->readPixels().pixel(32, 32);
    EXPECT_GT(centre.r + centre.g + centre.b, 200);  // black base: only the reflection shows
}

// A camera looking down at a black mirror ball, which shows only what it reflects of `cube`.
RenderFrame lookingDownAtAMirrorBall(const std::shared_ptr<CubeMap>& cube) {
    RenderFrame f;
    RenderCamera cam;
    cam.position = {0, 3, -3};
    cam.rotation = Quaternion::lookRotation(Vector3(0, -3, 3).normalized());
    f.cameras.push_back(cam);
    DrawItem ball{MeshFactory::shared(Primitive::Sphere), Matrix4::scale({2, 2, 2}), {}, 0};
    ball.material.cube = cube;
    ball.material.reflection = 1;
    ball.material.color = Color::black();
    f.items.push_back(ball);
    return f;
}

// A cube map drawn only as a reflection reaches the GL at 128 texels a side, whatever its own
// size, and still shows its colours; the same cube as the sky keeps its whole faces.
TEST(GlRenderer, ReflectionsTakeASmallCopyOfTheirCubeAndTheSkyTheWholeFaces) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    auto cube = std::make_shared<CubeMap>(CubeMap::fromGradient(512, Color::blue(), Color::white(), Color::red()));
    RenderFrame f = lookingDownAtAMirrorBall(cube);
    gl.renderer->render(f);
    const size_t face = 128 * 128 * 4;
    EXPECT_EQ(gl.renderer->stats().textureBytes, 6 * face);
    const Bitmap big = gl.renderer->readPixels();
    EXPECT_GT(big.pixel(32, 32).b, 150);  // the blue top of the cube, seen in the ball
    EXPECT_LT(big.pixel(32, 32).r, 120);
    // The same picture as a cube made at 128 texels a side.
    f.items[0].material.cube =
        std::make_shared<CubeMap>(CubeMap::fromGradient(128, Color::blue(), Color::white(), Color::red()));
    gl.renderer->render(f);
    EXPECT_LT(test::meanDifference(big, gl.renderer->readPixels()), 2.0);
    f.items[0].material.cube = cube;
    const size_t reflections = gl.renderer->stats().textureBytes;

    f.sky.mode = SkyMode::CubeMap;
    f.sky.cube = cube;
    gl.renderer->render(f);
    EXPECT_EQ(gl.renderer->stats().textureBytes - reflections, 6 * size_t(512 * 512 * 4));
}

// A cube map that can make its faces again lets them go once drawn, sky and reflection in one
// frame from one set of faces, and is not made again while the GL has what it draws.
TEST(GlRenderer, ACubeLetsItsFacesGoOnceDrawnAndIsNotMadeAgainForLaterFrames) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    auto cube = std::make_shared<CubeMap>(CubeMap::fromGradient(256, Color::blue(), Color::white(), Color::red()));
    int reloads = 0;
    cube->setReload([&reloads] {
        ++reloads;
        return CubeMap::fromGradient(256, Color::blue(), Color::white(), Color::red()).faces;
    });
    RenderFrame f = lookingDownAtAMirrorBall(cube);
    f.sky.mode = SkyMode::CubeMap;
    f.sky.cube = cube;
    gl.renderer->render(f);
    const Bitmap first = gl.renderer->readPixels();
    EXPECT_TRUE(cube->faces[0].empty()) << "the faces are let go after the frame";
    EXPECT_EQ(cube->size(), 256);
    for (int i = 0; i < 3; ++i) gl.renderer->render(f);
    EXPECT_EQ(reloads, 0);
    EXPECT_LT(test::meanDifference(first, gl.renderer->readPixels()), 0.5);
    EXPECT_GT(first.pixel(32, 32).b, 150);  // the reflection, from the kept small copy

    // Changed, the cube is drawn from its faces made again.
    cube->markChanged();
    gl.renderer->render(f);
    EXPECT_EQ(reloads, 1);
    EXPECT_LT(test::meanDifference(first, gl.renderer->readPixels()), 0.5);

    // Without a way to make them again, faces are kept.
    auto kept = std::make_shared<CubeMap>(CubeMap::fromGradient(16, Color::blue(), Color::white(), Color::red()));
    f.sky.cube = kept;
    gl.renderer->render(f);
    EXPECT_FALSE(kept->faces[0].empty());
}

// The sky shows each face of its cube where a cube-map look-up puts it, the right way up and
// the right way round: ahead (+Z) a face red on its left, blue on its right and green along its
// top; to the right (+X), up (+Y) and behind (-Z) their own colours.
TEST(GlRenderer, CubeSkyFacesLieWhereTheCubeSaysTheRightWayRound) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    auto cube = std::make_shared<CubeMap>();
    const Color32 plain[6] = {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 0, 255, 255},
                              {0, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 0, 255}};
    for (int f = 0; f < 6; ++f) cube->faces[f] = Bitmap(16, 16, plain[f]);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            cube->faces[4].setPixel(x, y, y < 6 ? Color32{0, 255, 0, 255}
                                                : (x < 8 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255}));
    auto look = [&](Quaternion rotation) {
        RenderFrame f;
        RenderCamera cam;
        cam.rotation = rotation;
        f.cameras.push_back(cam);
        f.sky.mode = SkyMode::CubeMap;
        f.sky.cube = cube;
        gl.renderer->render(f);
        return gl.renderer->readPixels();
    };
    auto near = [](Color32 c, Color32 want) {
        return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
    };
    const Bitmap ahead = look(Quaternion::identity());
    EXPECT_TRUE(near(ahead.pixel(20, 36), {255, 0, 0, 255}));
    EXPECT_TRUE(near(ahead.pixel(44, 36), {0, 0, 255, 255}));
    EXPECT_TRUE(near(ahead.pixel(32, 6), {0, 255, 0, 255}));
    EXPECT_TRUE(near(look(Quaternion::euler(0, 90, 0)).pixel(32, 32), plain[0]));
    EXPECT_TRUE(near(look(Quaternion::euler(-90, 0, 0)).pixel(32, 32), plain[2]));
    EXPECT_TRUE(near(look(Quaternion::euler(90, 0, 0)).pixel(32, 32), plain[3]));
    EXPECT_TRUE(near(look(Quaternion::euler(0, 180, 0)).pixel(32, 32), plain[5]));
}

// A sky that stops a little below the horizon: looking down shows the camera's background, not
// the bottom of the sky, for a cube-map sky and a gradient alike; looking up and just under the
// horizon still show the sky; a sky with no floor shows its bottom.
TEST(GlRenderer, SkyStoppingBelowTheHorizonLeavesTheBackgroundUnderIt) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    auto cube = std::make_shared<CubeMap>();
    const Color32 plain[6] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 0, 255, 255},
                              {0, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    for (int f = 0; f < 6; ++f) cube->faces[f] = Bitmap(16, 16, plain[f]);
    const Color32 background{0, 0, 0, 255};
    auto look = [&](SkyMode mode, float lowest, float pitch, float yaw) {
        RenderFrame f;
        RenderCamera cam;
        cam.background = Color::black();
        cam.rotation = Quaternion::euler(pitch, yaw, 0);
        f.cameras.push_back(cam);
        f.sky.mode = mode;
        f.sky.cube = cube;
        f.sky.bottom = {0, 1, 1, 1};
        f.sky.lowestElevation = lowest;
        gl.renderer->render(f);
        return gl.renderer->readPixels().pixel(32, 32);
    };
    auto near = [](Color32 c, Color32 want) {
        return std::abs(c.r - want.r) < 40 && std::abs(c.g - want.g) < 40 && std::abs(c.b - want.b) < 40;
    };
    for (SkyMode mode : {SkyMode::CubeMap, SkyMode::Gradient}) {
        const char* name = mode == SkyMode::CubeMap ? "cube map" : "gradient";
        EXPECT_TRUE(near(look(mode, -6, 90, 0), background)) << name;
        EXPECT_FALSE(near(look(mode, -90, 90, 0), background)) << name;
        EXPECT_FALSE(near(look(mode, -6, -90, 0), background)) << name;
        // Three degrees under the horizon, towards a side's middle and towards a corner of the box.
        EXPECT_FALSE(near(look(mode, -6, 3, 0), background)) << name;
        EXPECT_FALSE(near(look(mode, -6, 3, 45), background)) << name;
    }
    EXPECT_TRUE(near(look(SkyMode::CubeMap, -90, 90, 0), plain[3]));
}

TEST(GlRenderer, NeverMoreThanTwoFramesInFlightWithoutSwaps) {
    // Frames a software rasteriser needs a while for (forty screen-filling layers), drawn back to
    // back with no buffer swap and no read-back, as a console or offscreen loop draws them.
    auto gl = openOffscreen(640, 360);
    ASSERT_TRUE(gl.renderer);
    RenderFrame f;
    RenderCamera cam = solidCamera({0, 0, 0, 1});
    cam.position = {0, 0, -3};
    f.cameras.push_back(cam);
    for (int i = 0; i < 40; ++i) {
        DrawItem layer{MeshFactory::shared(Primitive::Box), Matrix4::trs({0, 0, float(i) * 0.01f}, {}, {8, 8, 0.1f}), {}, 0};
        layer.material.color = {1, 0.5f, 0.25f, 0.1f};
        layer.material.transparent = true;
        f.items.push_back(layer);
    }
    for (int frame = 0; frame < 30; ++frame) {
        gl.renderer->render(f);
        ASSERT_LE(gl.renderer->framesInFlight(), 2) << "after frame " << frame;
    }
    gl.renderer->finish();
    EXPECT_EQ(gl.renderer->framesInFlight(), 0);
}

TEST(GlRenderer, UnchangedUniformsAreNotSentAgainAndThePictureStays) {
    auto gl = openOffscreen(64, 36);
    ASSERT_TRUE(gl.renderer);
    RenderFrame f;
    RenderCamera cam = solidCamera({0, 0, 0, 1});
    cam.position = {0, 0, -10};
    f.cameras.push_back(cam);
    // Two materials in turn, so each draw changes what the one before it set.
    for (int i = 0; i < 6; ++i)
        f.items.push_back(unlitBox({float(i) * 2.5f - 6, 0, 0}, i % 2 ? Color::red() : Color::blue()));
    gl.renderer->render(f);
    const int first = gl.renderer->stats().uniformSets;
    const Bitmap before = gl.renderer->readPixels();
    gl.renderer->render(f);
    const int second = gl.renderer->stats().uniformSets;
    EXPECT_LT(second, first);
    EXPECT_GT(second, 0);  // the colours still change from draw to draw
    EXPECT_EQ(gl.renderer->readPixels().pixels, before.pixels);
    int red = 0, blue = 0;
    for (int x = 0; x < before.width; ++x) {
        red += before.pixel(x, 18) == Color32{255, 0, 0, 255};
        blue += before.pixel(x, 18) == Color32{0, 0, 255, 255};
    }
    EXPECT_GT(red, 3);
    EXPECT_GT(blue, 3);
}

// A far look stands in for an item once it is small on screen, and its picture turns to face
// the camera: seen from the side, the quad laid out across X would be edge-on.
TEST(GlRenderer, SmallItemsDrawTheirFarLookTurnedToTheCamera) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    // A card 2 wide and 4 tall, opaque red on its left half.
    Mesh card;
    card.positions = {{-1, 4, 0}, {1, 4, 0}, {1, 0, 0}, {-1, 0, 0}};
    card.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    card.indices = {0, 1, 2, 0, 2, 3};
    Bitmap leaf(8, 8, {0, 0, 0, 0});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) leaf.setPixel(x, y, {255, 0, 0, 255});
    const Impostor imp = Impostor::bake(card, leaf, {1, 1}, 0.5f, 32);
    auto far = std::make_shared<DrawItem>();
    auto farMesh = std::make_shared<Mesh>();
    imp.appendBillboard(*farMesh, Matrix4::identity());
    far->mesh = farMesh;
    far->material.texture = std::make_shared<Texture>(imp.image);
    far->material.alphaCutoff = 0.5f;
    far->material.facesCamera = true;
    far->material.doubleSided = true;
    far->material.unlit = true;

    RenderFrame f;
    RenderCamera cam = solidCamera({0, 0, 0, 1});
    cam.position = {-8, 2, 0};
    cam.rotation = Quaternion::euler(0, 90, 0);  // looking along +X, the card's edge towards it
    f.cameras.push_back(cam);
    DrawItem near = unlitBox({0, 2, 0}, Color::blue());
    near.far = far;
    f.items.push_back(near);
    auto count = [](const Bitmap& img, auto match) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += match(img.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto red = [](Color32 c) { return c.r > 200 && c.b < 50; };
    auto blue = [](Color32 c) { return c.b > 200 && c.r < 50; };

    // A unit spans about 7 pixels here: a far look from 1 pixel a unit leaves the box as it is.
    f.items[0].farBelowPixelsPerUnit = 1;
    gl.renderer->render(f);
    Bitmap shot = gl.renderer->readPixels();
    EXPECT_EQ(gl.renderer->stats().farLooks, 0);
    EXPECT_GT(count(shot, blue), 50);
    EXPECT_EQ(count(shot, red), 0);

    // From 100 pixels a unit the card's picture stands in, facing the camera, its red half on
    // the camera's left.
    f.items[0].farBelowPixelsPerUnit = 100;
    gl.renderer->render(f);
    shot = gl.renderer->readPixels();
    EXPECT_EQ(gl.renderer->stats().farLooks, 1);
    EXPECT_EQ(count(shot, blue), 0);
    EXPECT_GT(count(shot, red), 60);  // about 7 by 28 pixels
    int leftOfMiddle = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) leftOfMiddle += red(shot.pixel(x, y)) && x < 32 ? 1 : 0;
    EXPECT_EQ(leftOfMiddle, count(shot, red));
}

// A generated ground of `resolution` x `resolution` vertices, `side` metres across.
Terrain generatedGround(uint32_t seed, float side, float height, float featureSize, int resolution = 145) {
    TerrainSettings ts;
    static_cast<HeightFieldSettings&>(ts) = HeightField::centred(seed, side, resolution, height);
    ts.featureSize = featureSize;
    return Terrain::generate(ts);
}

// Ground whose chunks are drawn at all three levels, seen from above against a background
// colour: where a coarse chunk meets a finer one no crack lets the background through. The larger
// ground has more vertices than 16-bit indices reach.
TEST(GlRenderer, GroundChunksAtDifferentLevelsMeetWithoutCracks) {
    auto gl = openOffscreen(160, 160);
    ASSERT_TRUE(gl.renderer);
    for (int resolution : {145, 257}) {
        SCOPED_TRACE(resolution);
        // Cells of 0.7 and 0.4 m in chunks of 16: every level is in view.
        const Terrain terrain = generatedGround(5, 100, 12, 8, resolution);
        const Color32 background{255, 0, 255, 255};
        RenderFrame f;
        RenderCamera cam;
        cam.position = {0, terrain.grid.heightAt(0, -40) + 10, -40};
        cam.rotation = Quaternion::euler(40, 0, 0);
        cam.clear = ClearFlags::SolidColor;
        cam.background = background.toColor();
        f.cameras.push_back(cam);
        f.items.push_back({std::make_shared<Mesh>(terrain.mesh), Matrix4::identity(), {}, 0});
        gl.renderer->render(f);
        const Bitmap picture = gl.renderer->readPixels();
        int holes = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) holes += picture.pixel(x, y) == background ? 1 : 0;
        EXPECT_EQ(holes, 0);
    }
}

// Far ground seen through a narrow view (a scope) is drawn as finely as ground that looks as
// near: its few chunks take more triangles than the many a wide view holds at a coarse level.
TEST(GlRenderer, GroundThroughANarrowViewTakesTheLevelItLooksAt) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    const Terrain terrain = generatedGround(7, 400, 26, 120);
    auto trianglesAt = [&](float fieldOfView) {
        RenderFrame f;
        RenderCamera cam;
        cam.position = {0, terrain.grid.heightAt(0, -140) + 40, -140};
        cam.rotation = Quaternion::euler(15, 0, 0);  // down at ground some 150 m away
        cam.fieldOfView = fieldOfView;
        cam.farClip = 600;
        f.cameras.push_back(cam);
        f.items.push_back({std::make_shared<Mesh>(terrain.mesh), Matrix4::identity(), {}, 0});
        gl.renderer->render(f);
        return gl.renderer->stats().triangles;
    };
    const size_t wide = trianglesAt(60), narrow = trianglesAt(6);
    EXPECT_GT(narrow, wide);
}

// Opaque ground hides the sky under its horizon: the sky is drawn only down to there, and the
// picture is the same as with the whole sky drawn behind the ground (but for a pixel or two on
// the seam of two faces of a cube sky, whose corners the cut moves).
TEST(GlRenderer, SkyUnderTheGroundsHorizonIsLeftOutAndThePictureStays) {
    auto gl = openOffscreen(128, 72);
    ASSERT_TRUE(gl.renderer);
    const Terrain terrain = generatedGround(7, 400, 26, 120);
    DrawItem ground{std::make_shared<Mesh>(terrain.mesh), Matrix4::identity(), {}, 0};
    auto horizon = std::make_shared<const GroundHorizon>(terrain.source);
    // Faces far apart in colour, none of them the background's.
    auto cube = std::make_shared<CubeMap>();
    for (int f = 0; f < 6; ++f) {
        cube->faces[f] = Bitmap(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                cube->faces[f].setPixel(x, y, {uint8_t(40 * f), uint8_t(16 * x), uint8_t(16 * y), 255});
    }
    const Color32 background{255, 0, 255, 255};
    const Vector3 eye{0, terrain.grid.heightAt(0, -140) + 1.7f, -140};
    // Level, down a slope, up at the hills, and straight up (every bearing).
    const float views[][2] = {{4, 0}, {-20, 130}, {10, 250}, {-89, 40}};
    for (SkyMode mode : {SkyMode::CubeMap, SkyMode::Gradient}) {
        for (const auto& v : views) {
            SCOPED_TRACE(testing::Message() << (mode == SkyMode::CubeMap ? "cube" : "gradient") << " pitch "
                                            << v[0] << " yaw " << v[1]);
            RenderFrame f;
            RenderCamera cam;
            cam.position = eye;
            cam.rotation = Quaternion::euler(v[0], v[1], 0);
            cam.farClip = 600;
            cam.background = background.toColor();
            f.cameras.push_back(cam);
            f.sky.mode = mode;
            f.sky.cube = cube;
            f.items.push_back(ground);
            gl.renderer->render(f);
            const Bitmap whole = gl.renderer->readPixels();
            EXPECT_EQ(gl.renderer->stats().skyDownTo, -90);

            // The sky does not clear what it leaves out: the background colour first shows
            // any pixel that nothing covers.
            RenderFrame clear;
            clear.cameras.push_back(solidCamera(background.toColor()));
            gl.renderer->render(clear);
            f.grounds.push_back({horizon, Matrix4::identity(), 0});
            gl.renderer->render(f);
            EXPECT_GT(gl.renderer->stats().skyDownTo, -90);
            const Bitmap cut = gl.renderer->readPixels();
            int differ = 0, holes = 0;
            for (int y = 0; y < cut.height; ++y)
                for (int x = 0; x < cut.width; ++x) {
                    differ += cut.pixel(x, y) == whole.pixel(x, y) ? 0 : 1;
                    holes += cut.pixel(x, y) == background ? 1 : 0;
                }
            EXPECT_EQ(holes, 0);
            EXPECT_LE(differ, 3);

            // Ground on a layer this camera does not draw hides nothing, nor does any ground from
            // an orthographic camera.
            f.grounds.back().layer = 3;
            f.cameras[0].cullingMask = 1u;
            gl.renderer->render(f);
            EXPECT_EQ(gl.renderer->stats().skyDownTo, -90);
            f.grounds.back().layer = 0;
            f.cameras[0].orthographic = true;
            gl.renderer->render(f);
            EXPECT_EQ(gl.renderer->stats().skyDownTo, -90);
        }
    }
}

}  // namespace
}  // namespace hunt
