#include <gtest/gtest.h>

#include "engine/render/content/Impostor.h"
#include "engine/render/content/MeshFactory.h"
#include "engine/render/content/StaticBatch.h"

namespace hunt {
namespace {

// An upright card 2 wide and 4 tall standing on the origin, facing -Z, in grey vertex colours.
// Its texture is opaque red on the left half and clear on the right.
struct Card {
    Mesh mesh;
    Bitmap texture{8, 8, {0, 0, 0, 0}};
    Card() {
        mesh.positions = {{-1, 4, 0}, {1, 4, 0}, {1, 0, 0}, {-1, 0, 0}};
        mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        mesh.normals.assign(4, {0, 0, -1});
        mesh.colors.assign(4, {0.5f, 0.5f, 0.5f, 1});
        mesh.indices = {0, 1, 2, 0, 2, 3};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x) texture.setPixel(x, y, {255, 0, 0, 255});
    }
};

TEST(Impostor, PicturesTheOpaqueTexelsAndStandsWhereTheMeshDoes) {
    Card card;
    Impostor imp = Impostor::bake(card.mesh, card.texture, {1, 1}, 0.5f, 64);
    ASSERT_FALSE(imp.image.empty());
    EXPECT_FLOAT_EQ(imp.texelsPerUnit, 16);
    // The picture was cut to the drawn left half (with a texel to spare), so the quad spans the
    // card's left half: x from -1 to about 0, the card's full height.
    EXPECT_NEAR(imp.left, -1, 0.07f);
    EXPECT_NEAR(imp.right, 0, 0.07f);
    EXPECT_NEAR(imp.top, 4, 0.07f);
    EXPECT_NEAR(imp.bottom, 0, 0.07f);
    EXPECT_NEAR(imp.axis.x, 0, 1e-6f);
    EXPECT_NEAR(imp.axis.y, 0, 1e-6f);
    // Opaque red times the grey vertex colour inside; the spare column is clear.
    const Color32 inside = imp.image.pixel(imp.image.width / 2, imp.image.height / 2);
    EXPECT_EQ(inside.a, 255);
    EXPECT_NEAR(inside.r, 128, 1);
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(imp.image.pixel(imp.image.width - 1, imp.image.height / 2).a, 0);
    // An upright card is lit as upright.
    EXPECT_NEAR(imp.levelShare, 0, 1e-6f);

    // Under a cut-off above every texel's alpha nothing is drawn; a mesh with no height is no
    // picture either.
    EXPECT_TRUE(Impostor::bake(card.mesh, Bitmap(8, 8, {255, 255, 255, 100}), {1, 1}, 0.5f, 64).image.empty());
    Mesh flat = card.mesh;
    for (Vector3& p : flat.positions) p.y = 0;
    EXPECT_TRUE(Impostor::bake(flat, card.texture, {1, 1}, 0.5f, 64).image.empty());
}

TEST(Impostor, BillboardCornersCarryTheirOffsetFromTheAxis) {
    Card card;
    Impostor imp = Impostor::bake(card.mesh, card.texture, {1, 1}, 0.5f, 64);
    Mesh out;
    // Moved to (10, 0, 5), turned a quarter about Y and made twice as large: the axis moves, the
    // picture doubles and is laid out across world X whatever the turn.
    imp.appendBillboard(out, Matrix4::trs({10, 0, 5}, Quaternion::euler(0, 90, 0), {2, 2, 2}), Color::red());
    ASSERT_EQ(out.positions.size(), 4u);
    ASSERT_EQ(out.indices.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 axisPoint = out.positions[i] - Vector3{out.normals[i].x, 0, 0};
        EXPECT_NEAR(axisPoint.x, 10, 1e-4f);
        EXPECT_NEAR(axisPoint.z, 5, 1e-4f);
        EXPECT_FLOAT_EQ(out.normals[i].y, imp.levelShare);
        EXPECT_EQ(out.colors[i], Color::red());
    }
    EXPECT_NEAR(out.normals[0].x, 2 * imp.left, 1e-4f);
    EXPECT_NEAR(out.normals[1].x, 2 * imp.right, 1e-4f);
    EXPECT_NEAR(out.positions[0].y, 2 * imp.top, 1e-4f);
    EXPECT_NEAR(out.positions[2].y, 2 * imp.bottom, 1e-4f);
}

TEST(StaticBatch, AlphaTestedMembersGetAFarLookOfOnePicturePerMesh) {
    Card card;
    auto cardMesh = std::make_shared<Mesh>(card.mesh);
    auto texture = std::make_shared<Texture>(card.texture);
    auto box = MeshFactory::shared(Primitive::Box);
    std::vector<DrawItem> items;
    for (int i = 0; i < 6; ++i) {
        // Two meshes share the leaf material; the last member is drawn three times as large.
        DrawItem d{i % 2 ? box : cardMesh, Matrix4::trs({float(i) * 3, 0, 0}, {}, Vector3::one() * (i == 4 ? 3.f : 1.f)), {}, 0};
        d.material.texture = texture;
        d.material.alphaCutoff = 0.5f;
        items.push_back(d);
    }
    DrawItem solid{box, Matrix4::identity(), {}, 0};  // not alpha-tested: no far look
    items.push_back(solid);
    // A card lying level shows nothing from the side: kept as a mesh however far.
    auto levelCard = std::make_shared<Mesh>(card.mesh);
    for (Vector3& p : levelCard->positions) p = {p.x, 0, p.y};
    DrawItem lying{levelCard, Matrix4::identity(), {}, 0};
    lying.material = items.front().material;
    items.push_back(lying);

    auto out = StaticBatch::build(items, 0, 1u << 20, 64);
    ASSERT_EQ(out.size(), 4u);  // cards, leaf boxes, the solid box, the lying card
    int withFar = 0;
    for (const DrawItem& d : out) {
        if (!d.far) {
            EXPECT_TRUE(d.material.alphaCutoff == 0 || d.mesh->vertexCount() == levelCard->vertexCount());
            continue;
        }
        ++withFar;
        const bool cards = d.mesh->vertexCount() == 3 * card.mesh.vertexCount();
        EXPECT_EQ(d.far->mesh->vertexCount(), 3 * 4u) << "one quad a member";
        EXPECT_TRUE(d.far->material.facesCamera);
        EXPECT_TRUE(d.far->material.doubleSided);
        EXPECT_EQ(d.far->material.alphaCutoff, 0.5f);
        ASSERT_TRUE(d.far->material.texture);
        EXPECT_NE(d.far->material.texture, texture);
        if (cards) {
            // The card's picture has 16 texels a unit; the member three times as large has a
            // third of that, and the far look starts where a unit spans fewer pixels than it.
            EXPECT_NEAR(d.farBelowPixelsPerUnit, 16.f / 3, 1e-3f);
        }
    }
    EXPECT_EQ(withFar, 2);
}

}  // namespace
}  // namespace hunt
