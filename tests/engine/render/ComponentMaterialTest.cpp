/*
 * Exercises materials from creation to use on a renderer: copying, named properties, loading from
 * files and sharing, plus lookups of meshes, textures and cubemaps. Assets are looked up by type
 * and name through engine.assets(), and pointer comparisons tell a shared asset from a private
 * copy. A failed lookup returns null and can leave its reason in an error string. The last test
 * leaves materials aside and checks that a renderer's bounds follow its mesh through parent and
 * local transforms.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ComponentFixture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssetLoaders.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace hunt {
namespace {

class ComponentMaterialTest : public ComponentFixture {};

TEST_F(ComponentMaterialTest, CopiesAreIndependentOfTheirOriginal) {
    Material original("Deer", "Standard");
    original.color = Color::red();
    original.setFloat("_Glossiness", 0.3f);
    original.setColor("_EmissionColor", Color::blue());
    auto* bark = engine.assets().get<TextureAsset>("BarkNoise");
    original.setTexture("_MainTex", bark);

    std::unique_ptr<Material> copy = original.copy();
    EXPECT_EQ(copy->name(), "Deer (Instance)");
    EXPECT_EQ(copy->color, Color::red());
    EXPECT_EQ(copy->getTexture("_MainTex"), bark);  // textures are shared, not copied

    // Touches the kinds of state a copy could still share with its original: plain members, named
    // values that already existed, a name added later and a texture slot set back to null. A table
    // held in common would show up in the checks on original below.
    copy->color = Color::green();
    copy->shader = "Unlit/Color";
    copy->setFloat("_Glossiness", 0.9f);
    copy->setColor("_EmissionColor", Color::white());
    copy->setFloat("_New", 1);
    copy->setTexture("_MainTex", nullptr);

    EXPECT_EQ(original.color, Color::red());
    EXPECT_EQ(original.shader, "Standard");
    EXPECT_FLOAT_EQ(original.getFloat("_Glossiness"), 0.3f);
    EXPECT_EQ(original.getColor("_EmissionColor"), Color::blue());
    EXPECT_FALSE(original.hasProperty("_New"));
    EXPECT_EQ(original.getTexture("_MainTex"), bark);
}

TEST_F(ComponentMaterialTest, NamedPropertiesAndSlots) {
    Material m("M");
    // A colour that was not set reads as white; a float that was not set reads as the fallback
    // passed in, here 7.
    EXPECT_EQ(m.getColor("_Missing"), Color::white());
    EXPECT_FLOAT_EQ(m.getFloat("_Missing", 7), 7);
    m.setColor("_Color", Color::yellow());  // "_Color" is the main colour
    EXPECT_EQ(m.color, Color::yellow());
    auto* cube = engine.assets().get<CubemapAsset>("Sky");
    auto* noise = engine.assets().get<TextureAsset>("Noise");
    m.setCubemap("_Cube", cube);
    m.setTexture("_Cube", noise);  // one slot can hold both kinds
    m.setTexture("_Detail", noise);
    EXPECT_EQ(m.getCubemap("_Cube"), cube);
    EXPECT_EQ(m.getTexture("_Cube"), noise);
    // Counts slot names, not assignments: "_Cube" and "_Detail" make two, although three assets
    // were set.
    EXPECT_EQ(m.textures.size(), 2u);
    // A slot that exists but holds just a 2D texture still gives null when asked for a cubemap.
    EXPECT_EQ(m.getCubemap("_Detail"), nullptr);
    // These answers follow from the shader name given as the second constructor argument.
    EXPECT_TRUE(Material("A", "Unlit/Texture").unlit());
    EXPECT_TRUE(Material("B", "Transparent/Diffuse").transparent());
    EXPECT_TRUE(Material("C", "Particles/Additive").transparent());
    EXPECT_FALSE(Material("D", "Standard").transparent());
}

TEST_F(ComponentMaterialTest, MaterialFilesLoadEveryField) {
    auto* red = engine.assets().get<Material>("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->color, Color::red());
    EXPECT_EQ(red->mainTexture.get(), engine.assets().get<TextureAsset>("BarkNoise"));
    EXPECT_FLOAT_EQ(red->mainTextureScale.x, 2);
    EXPECT_FLOAT_EQ(red->getFloat("_Glossiness"), 0.15f);
    Color e = red->getColor("_EmissionColor");
    // The green byte 0x88 is 136, so the channel is 136 / 255, about 0.533; the tolerance allows
    // for rounding in the conversion.
    EXPECT_NEAR(e.g, 0x88 / 255.f, 1e-6f);
    auto* glass = engine.assets().get<Material>("Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->getCubemap("_Cube"), engine.assets().get<CubemapAsset>("Sky"));
    EXPECT_TRUE(glass->transparent());
}

TEST_F(ComponentMaterialTest, BadMaterialFilesAreRefusedNamingFileAndField) {
    struct Case {
        const char* name;
        // Fragments that must each occur somewhere in the error text; the exact wording and their
        // order are left free.
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"UnknownField", {"UnknownField.json", "'colour'"}},
        {"BadColor", {"BadColor.json", "'color'", "colour"}},
        {"MissingTexture", {"MissingTexture.json", "'mainTexture'", "NoSuchTexture"}},
        {"BadFloat", {"BadFloat.json", "'floats'", "'value'"}},
        {"Truncated", {"Truncated.json", "JSON"}},
        {"NotObject", {"NotObject.json", "object"}},
        {"Absent", {"no Material named 'Absent'"}},
        {"../materials/Red", {"not a usable material name"}},
        {"/etc/passwd", {"not a usable material name"}},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from an earlier case cannot satisfy a later
        // one.
        std::string error;
        EXPECT_EQ(engine.assets().get<Material>(c.name, &error), nullptr) << c.name;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(ComponentMaterialTest, MeshesTexturesAndCubemapsByName) {
    for (const char* name : {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"}) {
        auto* mesh = engine.assets().get<MeshAsset>(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_GT(mesh->mesh()->triangleCount(), 0u) << name;
    }
    // Primitives share one mesh.
    EXPECT_EQ(MeshAsset::primitive("Box")->mesh(), engine.assets().get<MeshAsset>("Box")->mesh());
    std::string error;
    EXPECT_EQ(engine.assets().get<MeshAsset>("Torus", &error), nullptr);
    EXPECT_NE(error.find("Torus"), std::string::npos);

    EXPECT_EQ(engine.assets().get<TextureAsset>("GrassNoise")->width(), 128);
    EXPECT_EQ(engine.assets().get<TextureAsset>("Nope", &error), nullptr);
    EXPECT_NE(engine.assets().get<CubemapAsset>("Night"), nullptr);
    EXPECT_EQ(engine.assets().get<CubemapAsset>("Nope", &error), nullptr);
}

TEST_F(ComponentMaterialTest, TexturesDecodeImageBytesWithinTheSizeLimit) {
    // Binary mode matters: text mode translates line endings on some platforms, which would
    // corrupt the PNG bytes.
    std::ifstream in(HUNT_TEST_FIXTURES "/reference_scene.png", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string png = bytes.str();
    // A fixture that cannot be opened leaves the string empty, so the test stops here instead of
    // blaming the decoder.
    ASSERT_FALSE(png.empty());
    std::string error;
    auto t = TextureAsset::decode({reinterpret_cast<const uint8_t*>(png.data()), png.size()}, &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_GT(t->width(), 0);

    const std::string junk = "not an image at all";
    EXPECT_EQ(TextureAsset::decode({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}, &error),
              nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(ComponentMaterialTest, SharedMaterialIsTheAssetAndMaterialIsThisRenderersCopy) {
    Material* red = engine.assets().get<Material>("Red");
    Material* glass = engine.assets().get<Material>("Glass");
    MeshRenderer* a = make<MeshRenderer>("A");
    SkinnedMeshRenderer* b = make<SkinnedMeshRenderer>("B");
    a->setSharedMaterial(red);
    b->setSharedMaterial(red);

    // The first material() call gives this renderer its own copy and puts it in place of red, so
    // sharedMaterial() then returns the copy as well. Renderer b still points at red.
    Material* own = a->material();
    ASSERT_NE(own, red);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(a->material(), own);  // made once
    own->color = Color::blue();
    EXPECT_EQ(red->color, Color::red());
    EXPECT_EQ(b->sharedMaterial(), red);

    // Swapping the shared material (the infrared view) and back.
    b->setSharedMaterial(glass);
    EXPECT_EQ(b->sharedMaterial(), glass);
    b->setSharedMaterial(red);
    EXPECT_EQ(b->sharedMaterial(), red);

    // The whole list; the first entry is the material.
    a->setSharedMaterials({glass, red});
    EXPECT_EQ(a->materialCount(), 2);
    EXPECT_EQ(a->sharedMaterial(), glass);
    // Replaces the first entry and keeps the rest of the list, so {glass, red} becomes {red, red}.
    a->setSharedMaterial(red);
    EXPECT_EQ(a->sharedMaterials(), (std::vector<Material*>{red, red}));
    EXPECT_EQ(a->materialAt(5), nullptr);
}

TEST_F(ComponentMaterialTest, RendererBoundsAreTheMeshBoxInWorldSpace) {
    MeshRenderer* r = make<MeshRenderer>("Crate", {10, 0, 0});
    // With no mesh yet, the box shrinks to a point at the object's position, so min equals max.
    Bounds empty = r->bounds();
    EXPECT_EQ(empty.min, Vector3(10, 0, 0));
    EXPECT_EQ(empty.max, Vector3(10, 0, 0));

    r->gameObject()->addComponent<MeshFilter>()->setMesh(engine.assets().get<MeshAsset>("Box"));
    GameObject* parent = engine.createObject("Parent");
    parent->transform()->setPosition({0, 5, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    r->transform()->setParent(parent->transform(), false);
    // Replaces the position the crate was created with, so the 10 on X plays no part in the
    // numbers below.
    r->transform()->setLocalPosition({1, 0, 0});
    r->transform()->setLocalScale({4, 2, 1});
    // Turned 90 degrees about Y: the 4-long local X runs along world Z.
    Bounds b = r->bounds();
    // The turn sends local +X to world -Z, so the local offset (1, 0, 0) lands at (0, 5, 0) + (0,
    // 0, -1) = (0, 5, -1). The unit box scaled by (4, 2, 1) then measures 1 x 2 x 4 along the
    // world axes.
    Vector3 c = b.center(), size = b.max - b.min;
    EXPECT_NEAR(c.x, 0, 1e-4f);
    EXPECT_NEAR(c.y, 5, 1e-4f);
    EXPECT_NEAR(c.z, -1, 1e-4f);
    EXPECT_NEAR(size.x, 1, 1e-4f);
    EXPECT_NEAR(size.y, 2, 1e-4f);
    EXPECT_NEAR(size.z, 4, 1e-4f);
}

}  // namespace
}  // namespace hunt
