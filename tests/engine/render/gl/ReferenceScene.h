/*
 * Fills a render frame by hand, with no engine or game objects behind it, and returns it together
 * with the resources that went into it. Every input is a fixed number, the terrain seed included,
 * so repeated calls describe the same picture and it can be held against a stored one. The noise
 * texture and cube map are made before the materials that share them, and the interface is added
 * last.
 */
#pragma once
// A small scene that touches every part of the drawing path, for the screenshot tests.
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/render/CubeMap.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/ModelBuilder.h"
#include "engine/render/content/Terrain.h"
#include "engine/render/content/TextureFactory.h"

namespace hunt::test {

struct ReferenceScene {
    RenderFrame frame;
    std::shared_ptr<Mesh> terrain;
    std::shared_ptr<Texture> noise;
    std::shared_ptr<CubeMap> cube;
    size_t barIndex = 0;  // the interface bar whose fill the tests change
};

inline ReferenceScene makeReferenceScene() {
    ReferenceScene s;
    RenderFrame& f = s.frame;
    RenderCamera cam;
    cam.position = {0, 7, -22};
    cam.rotation = Quaternion::euler(15, 0, 0);
    cam.fieldOfView = 60;
    cam.farClip = 200;
    f.cameras.push_back(cam);

    TerrainSettings ts;
    ts.seed = 7;
    ts.resolution = 33;
    ts.size = 60;
    ts.height = 5;
    ts.featureSize = 25;
    // Minus half the size on x and z; change both together to keep the ground centred under the
    // objects.
    ts.origin = {-30, -1, -30};
    Terrain t = Terrain::generate(ts);
    s.terrain = std::make_shared<Mesh>(std::move(t.mesh));
    f.items.push_back({s.terrain, Matrix4::identity(), {}, 0});

    s.noise = std::make_shared<Texture>(
        TextureFactory::valueNoise(64, 64, 3, 4, 3, {0.3f, 0.2f, 0.1f}, {0.8f, 0.6f, 0.4f}));
    s.cube = std::make_shared<CubeMap>(
        CubeMap::fromGradient(16, {0.1f, 0.3f, 0.9f}, {1, 1, 1}, {0.2f, 0.15f, 0.1f}));

    RenderMaterial red;
    red.color = {0.9f, 0.15f, 0.1f, 1};
    f.items.push_back({MeshFactory::shared(Primitive::Box),
                       Matrix4::trs({-6, 3, 0}, Quaternion::euler(0, 30, 0), {2, 2, 2}), red, 0});
    RenderMaterial textured;
    textured.texture = s.noise;
    f.items.push_back({MeshFactory::shared(Primitive::Cylinder),
                       Matrix4::trs({-2, 3, 2}, {}, {1.5f, 1.5f, 1.5f}), textured, 0});
    RenderMaterial glass;
    glass.color = {0.8f, 0.8f, 0.8f, 1};
    glass.cube = s.cube;
    glass.reflection = 0.8f;
    f.items.push_back({MeshFactory::shared(Primitive::Sphere),
                       Matrix4::trs({2.5f, 3.5f, 0}, {}, {3, 3, 3}), glass, 0});

    Model tree = ModelBuilder("Tree")
                     .part("Trunk", Primitive::Cylinder, {0, 1, 0}, {}, {0.4f, 1, 0.4f},
                           {0.4f, 0.25f, 0.1f})
                     .part("Crown", Primitive::Cone, {0, 3, 0}, {}, {2.5f, 3, 2.5f},
                           {0.1f, 0.45f, 0.15f})
                     .build();
    auto treeMesh = std::make_shared<Mesh>(tree.merged());
    // One merged mesh serves all three trees, at x 7, 9.5 and 12. The items carry a default
    // material, so the part colours have to come from the mesh itself.
    for (int i = 0; i < 3; ++i)
        f.items.push_back({treeMesh, Matrix4::translation({7.f + i * 2.5f, 1, 4.f + i * 3}), {}, 0});

    // Stands at z -8, between the camera at z -22 and the solid objects near z 0, so its half
    // alpha has something to blend over.
    RenderMaterial water;
    water.color = {0.2f, 0.4f, 0.9f, 0.5f};
    water.transparent = true;
    water.doubleSided = true;
    f.items.push_back({MeshFactory::shared(Primitive::Quad),
                       Matrix4::trs({0, 2.5f, -8}, {}, {4, 3, 1}), water, 0});

    // Width and colour differ at the two ends, so swapping them would change the picture.
    TrailStrip trail;
    trail.points = {{-8, 6, -6}, {-4, 7, -5}, {0, 6.5f, -4}, {4, 7.5f, -3}};
    trail.startWidth = 0.1f;
    trail.endWidth = 0.5f;
    trail.startColor = {1, 1, 0, 1};
    trail.endColor = {1, 0.5f, 0, 0.6f};
    f.trails.push_back(trail);
    ParticleBatch sparks;
    sparks.additive = true;
    for (int i = 0; i < 8; ++i) sparks.particles.push_back({{-3.f + i, 8.5f, -6}, 0.8f, {1, 0.8f, 0.3f, 1}, 0, {}});
    f.particles.push_back(sparks);

    f.light.direction = {0.4f, -0.7f, 0.6f};
    f.sky.mode = SkyMode::Gradient;

    // Rectangles here reach x 1240 and y 680, well past a 320 by 180 test picture: they are canvas
    // units, not pixels.
    UiQuad back;
    back.rect = {40, 640, 400, 40};
    back.color = {0, 0, 0, 0.6f};
    f.interface.push_back(back);
    UiQuad bar;
    bar.rect = {45, 645, 390, 30};
    bar.color = {0.9f, 0.2f, 0.2f, 1};
    bar.fill = QuadFill::Horizontal;
    bar.fillAmount = 0.75f;
    // Read before the push, so it is the bar's own index: 1, after the backing at 0.
    s.barIndex = f.interface.size();
    f.interface.push_back(bar);
    UiQuad dial;
    dial.rect = {1100, 40, 140, 140};
    dial.color = {1, 1, 1, 0.9f};
    dial.fill = QuadFill::Radial360;
    // 0.6 of a turn is 216 degrees, so the sweep ends inside a quarter and draws a slanted edge.
    dial.fillAmount = 0.6f;
    dial.fillOrigin = 2;
    f.interface.push_back(dial);
    UiText label;
    label.position = {40, 30};
    label.runs = {{"Hunt ", 64, {1, 1, 1, 1}}, {"42", 48, {1, 0.8f, 0.2f, 1}}};
    f.interface.push_back(label);
    return s;
}

}  // namespace hunt::test
