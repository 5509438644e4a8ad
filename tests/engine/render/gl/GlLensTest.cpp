// The scope's glass drawn as the hunting scene draws it (a clear, faintly tinted lens that
// reflects the environment's cube map): the rifle's eyepiece seen from
// behind over the black of the tube, and the eyepiece's glass in front of the eye over the view
// through the scope.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/render/content/RifleMeshes.h"

namespace hunt {
namespace {

using test::openOffscreen;

// The scope glass of the hunting scene (tools/hunt_world.py) over a cube map of one colour.
RenderMaterial scopeGlass(Color sky) {
    RenderMaterial m;
    m.color = {0.16f, 0.3f, 0.32f, 0.12f};
    m.cube = std::make_shared<CubeMap>(CubeMap::fromGradient(8, sky, sky, sky));
    m.reflection = 0.12f;
    m.transparent = true;
    m.doubleSided = true;
    return m;
}

RenderFrame looking(Vector3 from, Color background, float fov) {
    RenderFrame f;
    RenderCamera cam;
    cam.position = from;
    cam.fieldOfView = fov;
    cam.nearClip = 0.01f;
    cam.clear = ClearFlags::SolidColor;
    cam.background = background;
    f.cameras.push_back(cam);
    return f;
}

TEST(GlLens, TheRiflesEyepieceShowsTheCubeMapsColourOverTheTube) {
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    // Rifle 0's eyepiece is at z = -0.135 on the scope's axis, facing back along -Z: the eye
    // 10 cm behind it.
    auto lens = RifleMeshes::named("Rifle0.Lens"), tube = RifleMeshes::named("Rifle0.Scope");
    ASSERT_TRUE(lens && tube);
    RenderMaterial black;
    black.color = {0.09f, 0.09f, 0.1f, 1};
    Color32 seen[2];
    const Color skies[2] = {Color::red(), Color::blue()};
    for (int i = 0; i < 2; ++i) {
        RenderFrame f = looking({0, RifleMeshes::kRifleScopeHeight, -0.235f}, Color::black(), 30);
        f.items.push_back({tube, Matrix4::identity(), black, 0});
        f.items.push_back({lens, Matrix4::identity(), scopeGlass(skies[i]), 0});
        gl.renderer->render(f);
        seen[i] = gl.renderer->readPixels().pixel(32, 32);
    }
    RenderFrame bare = looking({0, RifleMeshes::kRifleScopeHeight, -0.235f}, Color::black(), 30);
    bare.items.push_back({tube, Matrix4::identity(), black, 0});
    gl.renderer->render(bare);
    const Color32 tubeOnly = gl.renderer->readPixels().pixel(32, 32);
    EXPECT_GT(seen[0].r, tubeOnly.r + 15) << "a red sky shows in the glass";
    EXPECT_GT(seen[0].r, seen[0].b + 15);
    EXPECT_GT(seen[1].b, tubeOnly.b + 15) << "a blue sky shows in the glass";
    EXPECT_GT(seen[1].b, seen[1].r + 15);
    EXPECT_LT(seen[0].r, 110) << "a dark lens, not a mirror";
}

TEST(GlLens, ThroughTheScopeTheGlassIsAFaintReflectionOverTheView) {
    // The eyepiece's glass filling a 10 degree view just beyond the near plane, as ScopeLens
    // places it, over a grey landscape.
    auto gl = openOffscreen(64, 64);
    ASSERT_TRUE(gl.renderer);
    auto glass = RifleMeshes::named("RifleScopeGlass");
    ASSERT_TRUE(glass);
    const Color grey{0.4f, 0.4f, 0.4f, 1};
    const float distance = 0.0125f, radius = distance * std::tan(5 * 0.01745329f) * 1.05f;
    RenderFrame bare = looking({}, grey, 10);
    gl.renderer->render(bare);
    const Color32 without = gl.renderer->readPixels().pixel(32, 32);
    RenderFrame f = looking({}, grey, 10);
    f.items.push_back({glass, Matrix4::trs({0, 0, distance}, {}, {radius, radius, radius}),
                       scopeGlass(Color::red()), 0});
    gl.renderer->render(f);
    const Color32 with = gl.renderer->readPixels().pixel(32, 32);
    EXPECT_GT(with.r, without.r + 5) << "the red sky shows faintly";
    EXPECT_LT(std::abs(int(with.r) - int(without.r)), 40) << "and faintly only";
    EXPECT_LT(std::abs(int(with.g) - int(without.g)), 25) << "the view stays what it was";
    EXPECT_LT(std::abs(int(with.b) - int(without.b)), 25);
}

}  // namespace
}  // namespace hunt
