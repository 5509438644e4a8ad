#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/content/MeshFactory.h"

namespace hunt {
namespace {

using test::changedFraction;
using test::openOffscreen;

RenderFrame frameLookingAtOrigin() {
    RenderFrame f;
    RenderCamera cam;
    cam.clear = ClearFlags::SolidColor;
    cam.background = {0, 0, 0, 1};
    cam.position = {0, 0.5f, -5};
    f.cameras.push_back(cam);
    return f;
}

DrawItem unlit(std::shared_ptr<const Mesh> mesh, Color c) {
    DrawItem d;
    d.mesh = std::move(mesh);
    d.material.color = c;
    d.material.unlit = true;
    return d;
}

// A box whose left half follows bone 0 and right half bone 1.
std::shared_ptr<Mesh> twoBoneBox() {
    auto m = std::make_shared<Mesh>(MeshFactory::box());
    for (const Vector3& p : m->positions) {
        BoneWeights w;
        w.bones = {uint8_t(p.x > 0 ? 1 : 0), 0, 0, 0};
        m->boneWeights.push_back(w);
    }
    m->boneNames = {"left", "right"};
    m->bindPoses = {Matrix4::identity(), Matrix4::identity()};
    return m;
}

// The GPU skins as the CPU would: a box whose right half's bone moves up draws like the same box
// with its right-hand vertices moved up by hand.
TEST(GlSkinning, BonesMoveTheirVerticesAsTheSkinMatricesSay) {
    auto gl = openOffscreen(160, 90);
    ASSERT_TRUE(gl.renderer);
    auto skinned = twoBoneBox();
    const Matrix4 lift = Matrix4::trs({0, 1.5f, 0}, Quaternion::euler(0, 0, 30), Vector3::one());
    auto palette = std::make_shared<std::vector<Matrix4>>(std::vector<Matrix4>{Matrix4::identity(), lift});

    auto byHand = std::make_shared<Mesh>(*skinned);
    byHand->boneWeights.clear();
    for (Vector3& p : byHand->positions)
        if (p.x > 0) p = lift.transformPoint(p);

    RenderFrame a = frameLookingAtOrigin();
    a.items.push_back(unlit(skinned, {1, 0.5f, 0, 1}));
    a.items.back().skin = palette;
    a.items.back().material.doubleSided = true;
    gl.renderer->render(a);
    const Bitmap gpu = gl.renderer->readPixels();

    RenderFrame b = frameLookingAtOrigin();
    b.items.push_back(unlit(byHand, {1, 0.5f, 0, 1}));
    b.items.back().material.doubleSided = true;
    gl.renderer->render(b);
    const Bitmap cpu = gl.renderer->readPixels();

    RenderFrame c = frameLookingAtOrigin();
    c.items.push_back(unlit(skinned, {1, 0.5f, 0, 1}));  // no skin matrices: drawn at rest
    c.items.back().material.doubleSided = true;
    gl.renderer->render(c);
    const Bitmap rest = gl.renderer->readPixels();

    EXPECT_LT(changedFraction(gpu, cpu, 30), 0.005);
    EXPECT_GT(changedFraction(gpu, rest, 30), 0.02);
}

// Foliage: texels under the cut-off leave the background showing, the rest are drawn opaque.
TEST(GlSkinning, CutOutTexelsUnderTheCutOffAreNotDrawn) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    Bitmap img(2, 1);
    img.setPixel(0, 0, {0, 255, 0, 255});  // left: opaque green
    img.setPixel(1, 0, {0, 255, 0, 20});   // right: nearly clear
    auto tex = std::make_shared<Texture>(img);
    tex->filter = TextureFilter::Nearest;
    tex->mipmaps = false;
    RenderFrame f = frameLookingAtOrigin();
    f.cameras[0].background = {1, 0, 0, 1};
    DrawItem leaf = unlit(std::make_shared<Mesh>(MeshFactory::quad()), Color::white());
    leaf.model = Matrix4::scale({12, 12, 1});
    leaf.material.texture = tex;
    leaf.material.alphaCutoff = 0.5f;
    leaf.material.doubleSided = true;
    f.items.push_back(leaf);
    gl.renderer->render(f);
    const Bitmap shot = gl.renderer->readPixels();
    // One half shows the leaf's green, the other the red background through the cut-out.
    const Color32 l = shot.pixel(16, 32), r = shot.pixel(48, 32);
    const bool leftGreen = l.g > 200 && l.r < 50, rightGreen = r.g > 200 && r.r < 50;
    const bool leftRed = l.r > 200 && l.g < 50, rightRed = r.r > 200 && r.g < 50;
    EXPECT_TRUE((leftGreen && rightRed) || (leftRed && rightGreen))
        << int(l.r) << "," << int(l.g) << " / " << int(r.r) << "," << int(r.g);
}

std::shared_ptr<Texture> plain(Color32 c) {
    Bitmap img(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) img.setPixel(x, y, c);
    return std::make_shared<Texture>(img);
}

// Ground blends its layers by height and slope: low and flat shows the main texture, higher up
// the mid and then the high texture, a wall the steep one.
TEST(GlGround, LayersFollowHeightAndSlope) {
    auto gl = openOffscreen(48, 48);
    ASSERT_TRUE(gl.renderer);
    auto shade = [&](float height, Quaternion tilt) {
        RenderFrame f = frameLookingAtOrigin();
        f.cameras[0].position = {0, height, -4};
        DrawItem d = unlit(std::make_shared<Mesh>(MeshFactory::quad()), Color::white());
        d.model = Matrix4::trs({0, height, 0}, tilt, {8, 8, 1});
        d.material.texture = plain({255, 0, 0, 255});
        d.material.ground.mid = plain({0, 255, 0, 255});
        d.material.ground.high = plain({255, 255, 255, 255});
        d.material.ground.steep = plain({0, 0, 255, 255});
        d.material.ground.midHeight = 50;
        d.material.ground.highHeight = 100;
        d.material.ground.band = 1;
        d.material.ground.steepness = 0.5f;
        d.material.doubleSided = true;
        f.items.push_back(d);
        gl.renderer->render(f);
        return gl.renderer->readPixels().pixel(24, 24);
    };
    // The quad faces the camera (a wall); tipped back 80 degrees it is nearly flat ground.
    const Quaternion flat = Quaternion::euler(80, 0, 0);
    struct Case {
        const char* what;
        float height;
        Quaternion tilt;
        Color32 want;
    };
    const Case cases[] = {
        {"low ground", 0, flat, {255, 0, 0, 255}},
        {"mid ground", 75, flat, {0, 255, 0, 255}},
        {"high ground", 150, flat, {255, 255, 255, 255}},
        {"a wall", 0, Quaternion::identity(), {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Color32 got = shade(c.height, c.tilt);
        EXPECT_NEAR(got.r, c.want.r, 40);
        EXPECT_NEAR(got.g, c.want.g, 40);
        EXPECT_NEAR(got.b, c.want.b, 40);
    }
}


// A texture drawn far smaller than it is reads its smaller levels: a fine black and white
// checker seen from afar is grey, its red top half and blue bottom half stay where they were;
// drawn without levels the checker's own texels show.
TEST(GlTexture, MinifiedTexturesReadTheirSmallerLevels) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    Bitmap img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            img.setPixel(x, y, y < 32 ? Color32{v, 0, 0, 255} : Color32{0, 0, v, 255});
        }
    auto shade = [&](bool mipmaps) {
        auto tex = std::make_shared<Texture>(img);
        tex->mipmaps = mipmaps;
        tex->filter = TextureFilter::Nearest;  // level 0 texels stay pure black or colour
        RenderFrame f = frameLookingAtOrigin();
        f.cameras[0].position = {0, 0, -5};
        DrawItem d = unlit(std::make_shared<Mesh>(MeshFactory::quad()), Color::white());
        d.model = Matrix4::scale({0.6f, 0.6f, 1});  // about eight pixels across
        d.material.texture = tex;
        d.material.doubleSided = true;
        f.items.push_back(d);
        gl.renderer->render(f);
        return gl.renderer->readPixels();
    };
    const Bitmap levels = shade(true);
    const Color32 top = levels.pixel(32, 30), bottom = levels.pixel(32, 34);
    EXPECT_NEAR(top.r, 128, 30);
    EXPECT_LT(top.b, 20);
    EXPECT_NEAR(bottom.b, 128, 30);
    EXPECT_LT(bottom.r, 20);

    const Bitmap flat = shade(false);
    for (const Color32 c : {flat.pixel(32, 30), flat.pixel(32, 34)})
        EXPECT_TRUE(std::max(c.r, c.b) < 20 || std::max(c.r, c.b) > 235) << int(c.r) << "," << int(c.b);
}

// A mesh drawn small is drawn from a coarser level: far fewer triangles, the same outline.
TEST(GlTexture, FarMeshesDrawFewerTrianglesAndKeepTheirOutline) {
    auto gl = openOffscreen(128, 128);
    ASSERT_TRUE(gl.renderer);
    auto sphere = std::make_shared<Mesh>(MeshFactory::sphere(0.5f, 24, 16));
    auto draw = [&](float distance) {
        RenderFrame f = frameLookingAtOrigin();
        f.cameras[0].position = {0, 0, -distance};
        DrawItem d = unlit(sphere, Color::white());
        f.items.push_back(d);
        gl.renderer->render(f);
        const Bitmap shot = gl.renderer->readPixels();
        int lit = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) lit += shot.pixel(x, y).r > 128;
        return std::pair{gl.renderer->stats().triangles, lit};
    };
    const auto [nearTriangles, nearPixels] = draw(2);
    const auto [farTriangles, farPixels] = draw(10);
    EXPECT_GE(nearTriangles, 720u);
    EXPECT_LT(farTriangles * 2, nearTriangles);
    // The disc the sphere makes at 10 m on a 128-pixel, 60-degree view.
    const double radius = 0.5 / (10 * std::tan(30 * 3.14159265 / 180)) * 64;
    EXPECT_NEAR(farPixels, 3.14159265 * radius * radius, 0.2 * 3.14159265 * radius * radius);
    EXPECT_GT(nearPixels, farPixels * 10);
}

}  // namespace
}  // namespace hunt
