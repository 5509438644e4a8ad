/*
 * Checks how the components of a live scene become a RenderFrame: cameras, draw items, light, fog,
 * sky, trails and particles. The usual path is to load a scene, run engine.frame() to advance
 * trails and particles, then call build(), which gathers the current state into plain data the
 * tests can compare. Switched-off components, inactive objects and layers hidden by the cameras'
 * masks stay out of the result. One test reads the scene file a second time as raw JSON to confirm
 * that its fields reached the components.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "ComponentFixture.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneFrameBuilder.h"
#include "engine/render/TrailRenderer.h"

namespace hunt {
namespace {

class SceneFrameBuilderTest : public ComponentFixture {
protected:
    // Starts from an empty frame on each call; the storage test at the end passes one frame
    // repeatedly instead.
    RenderFrame build() {
        RenderFrame f;
        builder.build(engine, f);
        return f;
    }
    // The ColorTint component is reached by its scene-file name, as the console reaches it.
    Component* tintOf(const char* object) {
        const TypeInfo* type = TypeRegistry::global().find("ColorTint");
        return engine.find(object)->getComponent(*type);
    }
    SceneFrameBuilder builder;
};

TEST_F(SceneFrameBuilderTest, TheFixtureDeclaresEveryComponentAndFieldAndTheyReadBack) {
    ASSERT_TRUE(load("component_every.json"));
    // Parsed separately from the engine's loading, so the comparison below has the file itself as
    // its reference.
    std::ifstream in(HUNT_TEST_FIXTURES "/component_every.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::set<std::string> complete;  // types with an entry that declares every field
    for (const auto& obj : doc["objects"]) {
        GameObject* o = engine.find(obj["name"].get<std::string>());
        ASSERT_NE(o, nullptr) << obj["name"];
        for (const auto& c : obj["components"]) {
            const std::string typeName = c["type"];
            const TypeInfo* type = TypeRegistry::global().find(typeName);
            ASSERT_NE(type, nullptr) << typeName;
            Component* comp = o->getComponent(*type);
            ASSERT_NE(comp, nullptr) << typeName;
            bool all = true;
            for (const FieldInfo& f : type->fields) {
                // A field left out of the file has nothing to compare with; it is skipped and the
                // entry no longer counts as complete.
                if (!c.contains(f.name)) {
                    all = false;
                    continue;
                }
                // Turns the value held in memory back into JSON and compares it with the file, so
                // a loss on the way in or out shows up.
                EXPECT_EQ(FieldCodec::write(*f.type, f.address(comp)), c[f.name])
                    << o->name() << " " << typeName << "." << f.name;
            }
            if (all) complete.insert(typeName);
        }
    }
    // The loop above sees only what the file contains. This fixed list catches a component type
    // that is absent from the file, or one whose entries all leave out some field.
    for (const char* t : {"Camera", "Light", "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer",
                          "ColorTint", "TrailRenderer", "LineRenderer", "ParticleSystem",
                          "RenderSettingsData"})
        EXPECT_TRUE(complete.count(t)) << "no entry declares every field of " << t;
}

TEST_F(SceneFrameBuilderTest, BuildsTheFrameFromTheSceneComponents) {
    ASSERT_TRUE(load("component_every.json"));
    // Moving the tracer before each frame gives its trail two distinct points; the two steps of
    // 0.1 s also add up to the 0.2 s behind the rain count.
    engine.find("Tracer")->transform()->setPosition({0, 0, 1});
    engine.frame(0.1f);
    engine.find("Tracer")->transform()->setPosition({0, 0, 2});
    engine.frame(0.1f);
    RenderFrame f = build();

    ASSERT_EQ(f.cameras.size(), 2u);
    const RenderCamera& fps = f.cameras[0];
    EXPECT_FLOAT_EQ(fps.fieldOfView, 55);
    EXPECT_EQ(fps.clear, ClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(fps.nearClip, 0.1f);
    EXPECT_FLOAT_EQ(fps.farClip, 800);
    EXPECT_EQ(fps.cullingMask, ~((1u << 9) | (1u << 12)));
    EXPECT_NEAR(fps.position.y, 1.7f, 1e-5f);
    EXPECT_EQ(fps.background, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FALSE(fps.tint.enabled);
    const RenderCamera& scope = f.cameras[1];
    EXPECT_EQ(scope.clear, ClearFlags::DepthOnly);
    EXPECT_EQ(scope.viewport, Rect(0.25f, 0.25f, 0.5f, 0.5f));

    // Rock twice (two materials), the scope glass, the deer; "Hidden" is on a layer no camera draws.
    ASSERT_EQ(f.items.size(), 4u);
    const DrawItem& rock = f.items[0];
    EXPECT_EQ(rock.model.getTranslation(), Vector3(2, 0, 5));
    EXPECT_NEAR(rock.model.at(0, 0), 2, 1e-5f);
    EXPECT_EQ(rock.material.color, Color::red());
    EXPECT_NE(rock.material.texture, nullptr);
    EXPECT_FLOAT_EQ(rock.material.textureScale.y, 3);
    // This is the second material of the rock; the scope's own glass follows as items[2], on layer
    // 9.
    const DrawItem& glass = f.items[1];
    EXPECT_TRUE(glass.material.transparent);
    EXPECT_TRUE(glass.material.doubleSided);
    EXPECT_NE(glass.material.cube, nullptr);
    EXPECT_FLOAT_EQ(glass.material.reflection, 0.8f);
    EXPECT_EQ(f.items[2].layer, 9);
    EXPECT_EQ(f.items[3].mesh, engine.assets().get<MeshAsset>("Capsule")->mesh());

    EXPECT_TRUE(f.light.enabled);
    EXPECT_FLOAT_EQ(f.light.intensity, 1.2f);
    // The light points along its forward axis after the turn. Both vectors should have unit
    // length, so a dot product near 1 means the same direction.
    Vector3 sun = Quaternion::euler(50, -30, 0) * Vector3::forward();
    EXPECT_NEAR(Vector3::dot(f.light.direction, sun), 1, 1e-5f);
    EXPECT_EQ(f.light.ambient, Color(0.2f, 0.25f, 0.3f, 1));
    EXPECT_TRUE(f.fog.enabled);
    EXPECT_EQ(f.fog.mode, FogMode::Linear);
    EXPECT_FLOAT_EQ(f.fog.start, 10);
    EXPECT_FLOAT_EQ(f.fog.end, 150);
    EXPECT_EQ(f.sky.mode, SkyMode::Gradient);
    EXPECT_EQ(f.sky.top, Color(0, 0, 1, 1));
    EXPECT_EQ(f.sky.bottom, SkySettings{}.bottom);  // unset colours keep the default
    EXPECT_EQ(f.sky.lowestElevation, -8.f);

    // The trail (head first) and the line.
    ASSERT_EQ(f.trails.size(), 2u);
    EXPECT_EQ(f.trails[0].points.front(), Vector3(0, 0, 2));
    EXPECT_EQ(f.trails[0].points.back(), Vector3(0, 0, 1));
    EXPECT_TRUE(f.trails[0].additive);
    EXPECT_EQ(f.trails[1].points, (std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}}));
    EXPECT_FLOAT_EQ(f.trails[1].startWidth, 0.02f);

    // Rain: the opening burst of 20 plus 50 a second for 0.2 s.
    ASSERT_EQ(f.particles.size(), 1u);
    EXPECT_EQ(f.particles[0].particles.size(), 30u);
    EXPECT_NE(f.particles[0].texture, nullptr);
    // Drawn as streaks as long as 0.03 s of their fall.
    const ParticleSystem* rain = engine.find("Rain")->getComponent<ParticleSystem>();
    // Index i refers to the same particle on both sides: the frame keeps the system's order. A
    // drop falling at 10 m/s would get a streak of 0.3 m.
    for (size_t i = 0; i < rain->particles().size(); ++i)
        EXPECT_EQ(f.particles[0].particles[i].streak, rain->particles()[i].velocity * 0.03f);
}

TEST_F(SceneFrameBuilderTest, CullingMasksDecideWhatIsInTheFrame) {
    struct Case {
        const char* name;
        std::vector<uint32_t> masks;  // one camera each
        std::vector<int> expectedLayers;
    };
    const Case cases[] = {
        {"no camera draws nothing", {}, {}},
        {"everything", {0xFFFFFFFFu}, {0, 5, 9, 31}},
        {"nothing", {0}, {}},
        {"default layer only", {1u}, {0}},
        {"two cameras together", {1u << 9, 1u << 31}, {9, 31}},
        {"all but the scope layer", {~(1u << 9)}, {0, 5, 31}},
    };
    const int layers[] = {0, 5, 9, 31};
    for (int layer : layers) {
        auto* r = make<MeshRenderer>("L" + std::to_string(layer), {}, layer);
        r->gameObject()->addComponent<MeshFilter>()->setMesh(engine.assets().get<MeshAsset>("Box"));
    }
    for (const Case& c : cases) {
        std::vector<GameObject*> cams;
        // An item appears when at least one mask has its layer bit: masks 1 << 9 and 1 << 31
        // together let through layers 9 and 31, but not 0 or 5.
        for (uint32_t mask : c.masks) {
            Camera* cam = make<Camera>("Cam");
            cam->setCullingMask(mask);
            cams.push_back(cam->gameObject());
        }
        std::vector<int> got;
        // The loop may run over a member of a temporary: binding to the data member items keeps
        // the whole returned frame alive until the loop ends.
        for (const DrawItem& item : build().items) got.push_back(item.layer);
        EXPECT_EQ(got, c.expectedLayers) << c.name;
        // Removed at once, as no engine.frame() runs between cases and a leftover camera would
        // widen the next case's view.
        for (GameObject* o : cams) engine.destroyImmediate(o);
    }
}

TEST_F(SceneFrameBuilderTest, DisabledAndInactiveThingsAreLeftOut) {
    ASSERT_TRUE(load("component_every.json"));
    engine.frame(0.1f);
    engine.find("Rock")->getComponent<MeshRenderer>()->setEnabled(false);
    engine.find("Deer")->setActive(false);
    engine.find("Sun")->setActive(false);
    engine.find("Scope")->getComponent<Camera>()->setEnabled(false);
    RenderFrame f = build();
    EXPECT_EQ(f.cameras.size(), 1u);
    EXPECT_TRUE(f.items.empty());  // the glass is on the scope's layer only
    EXPECT_FALSE(f.light.enabled);  // the point light is not the frame's light
}

TEST_F(SceneFrameBuilderTest, TheTintFilterFollowsItsCamera) {
    ASSERT_TRUE(load("component_every.json"));
    Component* tint = tintOf("FPSCamera");
    ASSERT_NE(tint, nullptr);
    // The tint is loaded switched off, so the test turns it on first.
    tint->setEnabled(true);
    RenderFrame f = build();
    EXPECT_TRUE(f.cameras[0].tint.enabled);
    EXPECT_EQ(f.cameras[0].tint.color, Color(1, 0.3f, 0.3f, 1));
    EXPECT_FALSE(f.cameras[1].tint.enabled);
    tint->setEnabled(false);
    EXPECT_FALSE(build().cameras[0].tint.enabled);
}

TEST_F(SceneFrameBuilderTest, SkiesAndFogModes) {
    EXPECT_EQ(SceneFrameBuilder::toSky(nullptr).mode, SkyMode::None);
    SkySettings cube = SceneFrameBuilder::toSky(engine.assets().get<Material>("CubeSky"));
    EXPECT_EQ(cube.mode, SkyMode::CubeMap);
    EXPECT_EQ(cube.cube, engine.assets().get<CubemapAsset>("Dusk")->cubeMap());

    using M = RenderSettings::FogMode;
    RenderSettings::Values v;
    // Two enums share the name FogMode: M is the scene's setting, the plain one is what the frame
    // draws. Both exponential settings map to ExponentialSquared.
    for (auto [mode, drawn] : {std::pair{M::Linear, FogMode::Linear},
                               std::pair{M::Exponential, FogMode::ExponentialSquared},
                               std::pair{M::ExponentialSquared, FogMode::ExponentialSquared}}) {
        v.fogMode = mode;
        EXPECT_EQ(SceneFrameBuilder::toFog(v).mode, drawn);
    }
}

TEST_F(SceneFrameBuilderTest, ASteadySceneReusesTheFrameStorage) {
    ASSERT_TRUE(load("component_every.json"));
    engine.find("Tracer")->transform()->setPosition({0, 0, 1});
    // Advances the rain once so that there are particles whose storage can be watched.
    engine.frame(0.1f);
    RenderFrame f;
    builder.build(engine, f);
    // Remembers where the vectors keep their data. A vector that is cleared and refilled within
    // its capacity stays at the same address, while one replaced by a new vector would normally
    // move.
    const DrawItem* items = f.items.data();
    const Vector3* line = f.trails.back().points.data();
    const Particle* rain = f.particles[0].particles.data();
    // No engine.frame() runs here, so the counts stay the same and the first build's capacity is
    // enough.
    for (int i = 0; i < 3; ++i) builder.build(engine, f);
    EXPECT_EQ(f.items.data(), items);
    EXPECT_EQ(f.trails.back().points.data(), line);
    EXPECT_EQ(f.particles[0].particles.data(), rain);
}

}  // namespace
}  // namespace hunt
