/*
 * Tests models from the file's bytes up to animated objects in a running engine. The ModelTest
 * cases load the game's own assets by name through the registry, turn them into object trees,
 * advance frames and compare the bones or the baked skin with what the clips should do. The
 * GltfFileTest cases need no engine: tinyGlb builds a small valid file in memory, and damaged
 * copies of it must be refused with a readable reason. Between the two, ModelFileTest sends a
 * cut-off model through a scene load to see how the refusal is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerFile.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/AssetRegistry.h"
#include "engine/data/FileLoaders.h"
#include "engine/model/GltfFile.h"
#include "engine/model/ModelAssetLoaders.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace hunt::test {
namespace {

// A headless engine reading the game's own assets, with an empty scene running.
class ModelTest : public ::testing::Test {
protected:
    // Loading the scene comes last, when the types, data folder, loaders and systems are in place.
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed load
    // is recorded by EXPECT and the test body still runs.
    ModelTest() {
        Log::setQuiet(true);
        registerAnimTypes();
        registerRenderTypes();
        engine.assets().setDataFolder(HUNT_SOURCE_DIR "/assets");
        installFileLoaders(engine);
        RenderSystem::install(engine);
        AnimationSystem::install(engine);
        installModelAssetLoaders(engine.assets());
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    }
    // The quiet setting belongs to Log, not to this engine, so it would carry over into later
    // tests if it were not reset.
    ~ModelTest() override { Log::setQuiet(false); }

    // Records a failure with the loader's reason and still returns null, so callers check the
    // pointer before using it. They do not free it.
    ModelAsset* model(const char* name) {
        std::string why;
        ModelAsset* m = engine.assets().get<ModelAsset>(name, &why);
        EXPECT_NE(m, nullptr) << why;
        return m;
    }

    Engine engine;
};

float lowestY(const Mesh& m) {
    // Starts above any real vertex; a mesh without positions would return this 1e9.
    float y = 1e9f;
    for (const Vector3& p : m.positions) y = std::min(y, p.y);
    return y;
}

TEST_F(ModelTest, EverySpeciesLoadsWithItsBonesClipsAndTexture) {
    // The clips are looked up by name, so their order in a row is free. Their number is compared
    // too, so an extra clip in the file fails as well as a missing one.
    struct Case {
        const char* name;
        size_t bones;
        std::vector<const char*> clips;
    };
    const Case cases[] = {
        {"Stag", 29, {"Idle", "Walk", "Run", "Death"}},
        {"Deer", 29, {"Idle", "Walk", "Run", "Death"}},
        {"Bear", 44, {"Idle", "Walk", "Run", "Attack", "Death"}},
        {"Lion", 27, {"Idle", "Walk", "Run", "Death", "Attack"}},
        {"Wolf", 32, {"Idle", "Walk", "Run", "Attack", "Death"}},
        {"Hippo", 49, {"Idle", "Walk", "Run", "Attack", "Death"}},
        {"Rhinoceros", 24, {"Idle", "Walk", "Run", "Attack", "Death"}},
        {"Zebra", 43, {"Idle", "Walk", "Run", "Death"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelAsset* m = model(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->meshes.size(), 1u);
        const Mesh& mesh = *m->meshes[0]->mesh();
        EXPECT_TRUE(mesh.skinned());
        // Skinning needs one bind pose for each bone and, below, one set of weights for each
        // vertex.
        EXPECT_EQ(mesh.bindPoses.size(), c.bones);
        EXPECT_EQ(mesh.boneWeights.size(), mesh.positions.size());
        ASSERT_EQ(m->materials.size(), 1u);
        ASSERT_NE(m->materials[0]->mainTexture.get(), nullptr);
        EXPECT_GE(m->materials[0]->mainTexture->texture()->width(), 64);
        ASSERT_EQ(m->clips.size(), c.clips.size());
        for (const char* clip : c.clips) EXPECT_NE(m->clip(clip), nullptr) << clip;
        // A death must hold its last pose instead of starting over, while a walk repeats.
        EXPECT_EQ(m->clip("Death")->wrapMode, WrapMode::ClampForever);
        EXPECT_EQ(m->clip("Walk")->wrapMode, WrapMode::Loop);
        // Standing on the ground and facing +Z: more of the body ahead of the middle (the head).
        const Bounds b = mesh.bounds();
        EXPECT_NEAR(b.min.y, 0.0f, 0.02f);
        // The height limits, 0.8 to 2.0, catch a model imported at the wrong scale.
        EXPECT_GT(b.max.y, 0.8f);
        EXPECT_LT(b.max.y, 2.0f);
    }
}

// The plant and rock sets of the four environments: rigid, textured, standing on the ground;
// foliage cut out and two-sided, rocks solid.
TEST_F(ModelTest, EveryPlantAndRockLoads) {
    // The flag tells foliage from rock and is compared with whether _Cutoff is above zero. The
    // test therefore fails in both directions: for solid leaves and for a rock that is cut out.
    const std::pair<const char*, bool> cases[] = {
        {"ForestFir", true},  {"ForestPine", true},  {"ForestBush", true},   {"ForestRock", false},
        {"DesertPalm", true}, {"DesertBush", true},  {"DesertRock", false},  {"MountainPine", true},
        {"MountainBush", true}, {"MountainRock", false}, {"SnowFir", true}, {"SnowPine", true},
        {"SnowRock", false}};
    for (const auto& [name, foliage] : cases) {
        SCOPED_TRACE(name);
        ModelAsset* m = model(name);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->meshes.size(), 1u);
        EXPECT_FALSE(m->meshes[0]->mesh()->skinned());
        EXPECT_NEAR(m->meshes[0]->mesh()->bounds().min.y, 0.0f, 0.02f);
        ASSERT_EQ(m->materials.size(), 1u);
        EXPECT_NE(m->materials[0]->mainTexture.get(), nullptr);
        EXPECT_EQ(m->materials[0]->getFloat("_Cutoff") > 0, foliage);
        EXPECT_TRUE(m->clips.empty());
    }
}

TEST_F(ModelTest, AModelBecomesAnObjectTreeWhoseBonesTheClipsMove) {
    ModelAsset* m = model("Deer");
    ASSERT_NE(m, nullptr);
    // The last argument names the clip to start with; the check of isPlaying below relies on it.
    GameObject* deer = ModelInstance::create(engine, *m, nullptr, "Walk");
    ASSERT_NE(deer, nullptr);
    Transform* head = deer->transform()->find("root/pelvis/spine/spine1/neck/neck1/head");
    ASSERT_NE(head, nullptr);
    auto* skin = deer->getComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->bones().size(), 29u);
    // The bone list must follow the skin's joint order, because vertex weights refer to bones by
    // index. The head is the seventh name on the path above and has index 6.
    EXPECT_EQ(skin->bones()[6], head);
    // The head is at the front: +Z.
    EXPECT_GT(head->position().z, 0.3f);

    Mesh posed;
    auto* anim = deer->getComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isPlaying("Walk"));
    std::vector<Vector3> track;
    // Twenty frames of 0.05 make one second of walking.
    for (int i = 0; i < 20; ++i) {
        engine.frame(0.05f);
        track.push_back(head->position());
    }
    float travel = 0;
    // Adds up the steps between frames rather than comparing first and last position, since a
    // repeating walk can bring the head back to where it began.
    for (size_t i = 1; i < track.size(); ++i) travel += (track[i] - track[i - 1]).magnitude();
    EXPECT_GT(travel, 0.02f);  // the head bobs as the deer walks
    // Bakes the skin with the bones where the last frame left them, so it belongs after the loop.
    skin->bakeMesh(posed);
    EXPECT_NEAR(lowestY(posed), 0.0f, 0.12f);  // hooves stay on the ground
    const Mesh& rest = *m->meshes[0]->mesh();
    float moved = 0;
    for (size_t i = 0; i < rest.positions.size(); ++i)
        moved = std::max(moved, (posed.positions[i] - rest.positions[i]).magnitude());
    // The vertex that moved furthest shows that the skin follows the bones; moving transforms
    // alone would leave this at 0.
    EXPECT_GT(moved, 0.05f);
}

// A clip's tracks share their key times, and the pose mixer searches them once per clip: every
// species' every clip, sampled all through (every key, between keys, before and after), poses
// each bone exactly as that bone's track searched on its own does.
TEST_F(ModelTest, OneKeySearchPerClipPosesEachBoneAsItsOwnTrackDoes) {
    const char* const species[] = {"Stag", "Deer", "Zebra", "Hippo", "Rhinoceros", "Bear", "Lion", "Wolf"};
    for (const char* name : species) {
        ModelAsset* m = model(name);
        ASSERT_NE(m, nullptr);
        // Two instances of one model, so that each mixer writes to bones of its own and the poses
        // can be compared side by side.
        GameObject* whole = ModelInstance::create(engine, *m, nullptr, "");
        GameObject* alone = ModelInstance::create(engine, *m, nullptr, "");
        for (const auto& clip : m->clips) {
            // Each track as a clip of its own: nothing to share a search with.
            std::vector<std::unique_ptr<AnimationClip>> tracks;
            for (const ClipCurve& c : clip->curves()) {
                tracks.push_back(std::make_unique<AnimationClip>(clip->name() + ":" + c.path));
                // addCurve hands back the new curve, and the assignment copies the original's keys
                // into it.
                tracks.back()->addCurve(c.path, c.property) = c;
            }
            // The samples begin with one time before the clip and one after its end. Then come
            // each key and a point 0.004 seconds past it, and finally 101 evenly spaced times.
            std::vector<float> times{-0.1f, clip->length() + 0.1f};
            for (const ClipCurve& c : clip->curves())
                for (float t : c.times) times.insert(times.end(), {t, t + 0.004f});
            for (int i = 0; i <= 100; ++i) times.push_back(clip->length() * float(i) / 100);
            // std::unique drops only neighbouring duplicates, so the list has to be sorted first.
            // Sorted times also run forwards through the clip.
            std::sort(times.begin(), times.end());
            times.erase(std::unique(times.begin(), times.end()), times.end());
            std::vector<std::pair<Transform*, Transform*>> bones;
            // Entry i belongs to curve i, which the failure message below uses to name the track.
            // A bone that is not found stops the test before its pointer is read.
            for (const ClipCurve& c : clip->curves()) {
                bones.emplace_back(whole->transform()->find(c.path), alone->transform()->find(c.path));
                ASSERT_TRUE(bones.back().first && bones.back().second) << c.path;
            }
            PoseMixer shared, separate;
            shared.setRoot(whole->transform());
            separate.setRoot(alone->transform());
            // Both mixers go through the same cycle of begin, add and apply at each time. The only
            // difference is one add of the whole clip against one add for each track, all at
            // weight 1.
            for (float t : times) {
                shared.begin();
                shared.add(*clip, t, 1);
                shared.apply();
                separate.begin();
                for (const auto& track : tracks) separate.add(*track, t, 1);
                separate.apply();
                for (size_t i = 0; i < bones.size(); ++i) {
                    auto [a, b] = bones[i];
                    const Quaternion qa = a->localRotation(), qb = b->localRotation();
                    const Vector3 pa = a->localPosition(), pb = b->localPosition();
                    // Compared exactly, with no tolerance: a shared search must find the same keys
                    // and fraction as a separate one, and then the arithmetic gives identical
                    // floats.
                    ASSERT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w && pa == pb)
                        << name << " " << clip->name() << " at " << t << ": " << clip->curves()[i].path;
                }
            }
        }
    }
}

TEST_F(ModelTest, AtRestTheSkinLeavesTheMeshWhereItWas) {
    // Bind poses, bone tree and mirroring agree: posing the bones at rest changes nothing.
    for (const char* name : {"Stag", "Bear", "Lion", "Hippo"}) {
        SCOPED_TRACE(name);
        ModelAsset* m = model(name);
        ASSERT_NE(m, nullptr);
        // None is not the name of a clip in these models, and no frame is run, so the bones keep
        // the pose they were created in.
        GameObject* go = ModelInstance::create(engine, *m, nullptr, "None");
        auto* skin = go->getComponentInChildren<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        Mesh posed;
        skin->bakeMesh(posed);
        const Mesh& rest = *m->meshes[0]->mesh();
        // The loop below indexes both meshes with one counter, so their sizes must match first.
        ASSERT_EQ(posed.positions.size(), rest.positions.size());
        float worst = 0;
        for (size_t i = 0; i < rest.positions.size(); ++i)
            worst = std::max(worst, (posed.positions[i] - rest.positions[i]).magnitude());
        EXPECT_LT(worst, 1e-3f);
    }
}

// An animator drives the same bones from a model's clips: idle until "speed" rises, then run.
TEST_F(ModelTest, AnAnimatorPlaysAModelsClipsOnItsBones) {
    ModelAsset* m = model("Wolf");
    ASSERT_NE(m, nullptr);
    GameObject* wolf = ModelInstance::create(engine, *m, nullptr, "None");
    std::string why;
    // The states name clips as model, dot, clip, which the parser resolves through the engine's
    // assets. The change to Run needs speed above 0.5 and blends for 0.1 seconds.
    auto controller = AnimatorControllerFile::parse(
        R"({"parameters": [{"name": "speed", "type": "Float"}], "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Wolf.Idle"}, {"name": "Run", "clip": "Wolf.Run"}],
            "transitions": [{"from": "Idle", "to": "Run", "duration": 0.1,
                             "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.5}]}]})",
        "wolf.json", engine.assets(), why);
    ASSERT_NE(controller, nullptr) << why;
    auto* animator = wolf->addComponent<Animator>();
    animator->controller = Ref<AnimatorController>(controller.get());
    auto* skin = wolf->getComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    // The bone is found by name instead of by path, so the test does not depend on how deep the
    // head sits in the wolf's tree.
    Transform* head = nullptr;
    for (Transform* b : skin->bones())
        if (b->gameObject()->name() == "Head") head = b;
    ASSERT_NE(head, nullptr);
    // Runs the engine for one second and returns the range of the head's height. Calling it moves
    // the animation on, so the order of the calls matters: idle is measured before speed is
    // raised.
    auto sway = [&] {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 20; ++i) {
            engine.frame(0.05f);
            lo = std::min(lo, head->position().y);
            hi = std::max(hi, head->position().y);
        }
        return hi - lo;
    };
    const float idle = sway();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setFloat("speed", 1);
    // One second is ample for the 0.1 second blend, so the state has settled on Run by the time
    // its name is read.
    const float run = sway();
    EXPECT_EQ(animator->currentStateName(), "Run");
    EXPECT_GT(run, idle + 0.01f);  // running moves the head more than standing does
}

TEST_F(ModelTest, ModelsLendTheirMeshMaterialAndClipsByName) {
    std::string why;
    EXPECT_NE(engine.assets().get<MeshAsset>("Wolf", &why), nullptr) << why;
    EXPECT_NE(engine.assets().get<Material>("Wolf", &why), nullptr) << why;
    AnimationClip* run = engine.assets().get<AnimationClip>("Wolf.Run", &why);
    ASSERT_NE(run, nullptr) << why;
    EXPECT_GT(run->length(), 0.2f);
    // An unknown clip of a known model must give null and a reason that contains the clip's name,
    // so a typing error in a scene can be found.
    EXPECT_EQ(engine.assets().get<AnimationClip>("Wolf.Fly", &why), nullptr);
    EXPECT_NE(why.find("Fly"), std::string::npos);
    TextureAsset* coat = engine.assets().get<TextureAsset>("Wolf", &why);
    ASSERT_NE(coat, nullptr) << why;
    EXPECT_GE(coat->width(), 64);
    EXPECT_EQ(engine.assets().get<TextureAsset>("NoSuchModel"), nullptr);
    // A primitive and a material file of their own still win.
    EXPECT_NE(engine.assets().get<MeshAsset>("Box"), nullptr);
    Material* plants = engine.assets().get<Material>("ForestFir", &why);
    ASSERT_NE(plants, nullptr) << why;
    EXPECT_GT(plants->getFloat("_Cutoff"), 0.0f);  // foliage is cut out
    // With 2 as the value to fall back on, a material that lacks _Cull fails here instead of
    // passing as two-sided.
    EXPECT_EQ(plants->getFloat("_Cull", 2), 0.0f);  // and drawn from both sides
}

// A template naming a damaged model is refused with one line naming the model's file; nothing
// crashes and the scene goes on without it.
TEST(ModelFileTest, ADamagedModelFileIsRefusedInOneLineNamingIt) {
    // Sets up its own engine instead of using the fixture, because the data folder must be one
    // that holds the damaged file.
    Log::setQuiet(true);
    registerAnimTypes();
    registerRenderTypes();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "hunt_model_damaged";
    std::filesystem::create_directories(data / "models");
    {
        std::ifstream in(HUNT_SOURCE_DIR "/assets/models/Deer.glb", std::ios::binary);
        // The first 4000 bytes keep the real header, which still states the full size of the
        // model. That mismatch is what the reader has to notice. The output streams are
        // temporaries that close at the end of their statements, so both files are complete before
        // the engine reads them.
        std::vector<char> bytes(4000);
        in.read(bytes.data(), 4000);
        std::ofstream(data / "models" / "Deer.glb", std::ios::binary).write(bytes.data(), 4000);
        std::ofstream(data / "scene.json")
            << R"({"objects": [{"name": "Deer", "components": [{"type": "SkinnedMeshRenderer", "sharedMesh": "Deer"}]}]})";
    }
    Engine engine;
    engine.assets().setDataFolder(data.string());
    installFileLoaders(engine);
    RenderSystem::install(engine);
    AnimationSystem::install(engine);
    installModelAssetLoaders(engine.assets());
    Log::setKeep(50);
    // Empties the kept lines, so that those counted below come from the scene load alone. The
    // lines are kept even though the log is quiet.
    Log::takeRecent();
    EXPECT_FALSE(engine.scenes().loadNow((data / "scene.json").string()));
    std::vector<std::string> lines;
    for (const std::string& l : Log::takeRecent())
        if (l.find("Deer.glb") != std::string::npos) lines.push_back(l);
    // Exactly one line may name the file: none would hide the cause, and several would mean the
    // same fault is reported again further up.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("claims"), std::string::npos) << lines[0];
    std::filesystem::remove_all(data);
    Log::setQuiet(false);
}

// ---- bad files ----------------------------------------------------------------------------

// A small valid skinned binary: one triangle, `bones` bones, indices as given.
std::vector<uint8_t> tinyGlb(int bones, std::vector<uint16_t> indices = {0, 1, 2}) {
    std::vector<uint8_t> bin;
    // Appends the bytes and pads with zeros to a multiple of 4, so the next block starts aligned
    // as glTF requires for floats.
    auto put = [&bin](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bin.insert(bin.end(), b, b + n);
        while (bin.size() % 4) bin.push_back(0);
    };
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // All zeros, so each vertex refers to bone 0; the weights below put its full weight on the
    // first of its four slots.
    const uint8_t joints[12] = {0};
    const float weights[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // One identity matrix per bone: in a 4 by 4 array the diagonal sits at 0, 5, 10 and 15, the
    // multiples of 5.
    std::vector<float> ibm;
    for (int b = 0; b < bones; ++b)
        for (int i = 0; i < 16; ++i) ibm.push_back(i % 5 == 0 ? 1.f : 0.f);
    nlohmann::json views = nlohmann::json::array();
    // Notes the offset before put extends the buffer, and gives the length without the padding.
    // Returns the index of the new view for the accessors to refer to.
    auto view = [&](const void* p, size_t n) {
        views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", n}});
        put(p, n);
        return views.size() - 1;
    };
    // The views are made in this order, so they get the indices 0 to 4 and their data lies in the
    // buffer in the same sequence.
    const size_t vp = view(pos, sizeof pos), vj = view(joints, sizeof joints), vw = view(weights, sizeof weights),
                 vi = view(indices.data(), indices.size() * 2), vb = view(ibm.data(), ibm.size() * 4);
    // Node 0 is the root and node 1 carries the mesh, so bone b becomes node 2 + b in both the
    // children and the joints.
    nlohmann::json nodes = nlohmann::json::array({{{"name", "Tiny"}, {"children", {1}}},
                                                  {{"name", "TinyMesh"}, {"mesh", 0}, {"skin", 0}}});
    nlohmann::json joints_ = nlohmann::json::array();
    for (int b = 0; b < bones; ++b) {
        nodes[0]["children"].push_back(2 + b);
        nodes.push_back({{"name", "Bone" + std::to_string(b)}});
        joints_.push_back(2 + b);
    }
    // Accessors are referred to by position: 0 to 2 for the vertex attributes, 3 for the indices
    // and 4 for the inverse bind matrices, so inserting one shifts the numbers below. The
    // component types must match the C++ arrays: 5126 is float, 5121 an unsigned byte and 5123 an
    // unsigned short. A triangle has three vertices, hence the fixed count of 3.
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", nodes},
        {"buffers", {{{"byteLength", bin.size()}}}},
        {"bufferViews", views},
        {"accessors",
         {{{"bufferView", vp}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
           {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
          {{"bufferView", vj}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}},
          {{"bufferView", vw}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
          {{"bufferView", vi}, {"componentType", 5123}, {"count", indices.size()}, {"type", "SCALAR"}},
          {{"bufferView", vb}, {"componentType", 5126}, {"count", bones}, {"type", "MAT4"}}}},
        {"meshes",
         {{{"primitives",
            {{{"attributes", {{"POSITION", 0}, {"JOINTS_0", 1}, {"WEIGHTS_0", 2}}}, {"indices", 3}}}}}}},
        {"skins", {{{"joints", joints_}, {"inverseBindMatrices", 4}}}},
    };
    // Padded with spaces, which JSON allows at the end, so that the binary chunk after it starts
    // on a multiple of 4.
    std::string text = doc.dump();
    while (text.size() % 4) text += ' ';
    std::vector<uint8_t> out;
    // Writes the lowest byte first, as the format demands, whatever the byte order of the machine.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    // The total counts the 12 byte header and both chunks with their 8 byte headers. It sits at
    // byte 8, the JSON chunk's length at byte 12 and the JSON text from byte 20; the bad-file
    // cases patch these places, so the layout must not shift.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    u32(static_cast<uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    u32(static_cast<uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', 0});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

TEST(GltfFileTest, ASmallSkinnedFileLoads) {
    std::string why;
    auto m = GltfFile::read(tinyGlb(3), "tiny.glb", why);
    ASSERT_NE(m, nullptr) << why;
    ASSERT_EQ(m->meshes.size(), 1u);
    const Mesh& mesh = *m->meshes[0]->mesh();
    // Equal to the bone count passed in, as the file has one matrix per joint.
    EXPECT_EQ(mesh.bindPoses.size(), 3u);
    // x mirrored into the engine's space, the triangle rewound to keep its face.
    EXPECT_FLOAT_EQ(mesh.positions[1].x, -1.0f);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1}));
}

TEST(GltfFileTest, BadFilesAreRefusedWithOneLineNamingTheFile) {
    // The damaged files start as copies of one that loads, so each is refused for its single
    // change and not for another fault.
    std::vector<uint8_t> good = tinyGlb(3);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<uint8_t> huge = good;
    const uint32_t gig = 1u << 30;
    // Overwrites the total length at byte 8; the copy below it overwrites the first chunk's length
    // at byte 12. The reader must compare such sizes with the bytes it has before using them.
    std::memcpy(huge.data() + 8, &gig, 4);
    std::vector<uint8_t> hugeChunk = good;
    std::memcpy(hugeChunk.data() + 12, &gig, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // Each row sits just past a rule: index 9 where only vertices 0 to 2 exist, and 65 bones where
    // 64 are allowed.
    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"truncated", truncated, "truncated"},
        {"wrong magic", magic, "magic"},
        {"a 1 GB size claim", huge, "claims"},
        {"a 1 GB chunk", hugeChunk, "claims"},
        {"an index out of range", tinyGlb(3, {0, 1, 9}), "out of range"},
        {"too many bones", tinyGlb(65), "at most 64"},
        {"not even JSON", [] {
             std::vector<uint8_t> b = tinyGlb(1);
             // The JSON begins at byte 20 with its opening brace, so byte 21 is the first
             // character inside it, where a # cannot stand. The row asks only for the file name,
             // leaving the wording of the parse error free.
             b[21] = '#';
             return b;
         }(), "tiny.glb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_EQ(GltfFile::read(c.bytes, "tiny.glb", why), nullptr);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the message begins with the file name.
        EXPECT_EQ(why.rfind("tiny.glb: ", 0), 0u) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

// Found by the model fuzz target: an image's buffer view reaching past the end of its buffer
// was read past the end of the file's bytes.
TEST(GltfFileTest, ABufferViewPastItsBufferIsRefused) {
    std::ifstream in(HUNT_TEST_FIXTURES "/view_past_buffer.glb", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // Reports a missing or empty fixture as such, rather than as a wrong refusal message further
    // down.
    ASSERT_FALSE(bytes.empty());
    std::string why;
    EXPECT_EQ(GltfFile::read(bytes, "view.glb", why), nullptr);
    // Being refused is not enough: the reason must be the view's range, or the file could be
    // failing on something else.
    EXPECT_NE(why.find("past its buffer"), std::string::npos) << why;
}

}  // namespace
}  // namespace hunt::test
