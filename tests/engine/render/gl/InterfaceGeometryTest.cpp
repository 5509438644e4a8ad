#include <gtest/gtest.h>

#include "engine/render/gl/InterfaceGeometry.h"

namespace hunt {
namespace {

struct FillCase {
    QuadFill method;
    FillOrigin origin;
    float amount;
};

// The filled area is the fill amount's share of the rectangle, for every method and origin.
// Radial fills sweep an angle, so their area share equals the amount at whole quarters only.
TEST(InterfaceGeometry, FillAmountSetsTheCoveredShare) {
    std::vector<FillCase> cases;
    for (FillOrigin o : {0, 1, 2, 3}) {
        for (QuadFill m : {QuadFill::Horizontal, QuadFill::Vertical})
            for (float a : {0.f, 0.1f, 0.25f, 0.6f, 1.f, 1.5f}) cases.push_back({m, o, a});
        for (float a : {0.f, 0.25f, 0.5f, 0.75f, 1.f, 1.5f})
            cases.push_back({QuadFill::Radial360, o, a});
    }
    for (const FillCase& c : cases) {
        InterfaceGeometry geo(2, 2);  // canvas to pixels doubles
        UiQuad q;
        q.rect = {10, 20, 100, 60};
        q.fill = c.method;
        q.fillOrigin = c.origin;
        q.fillAmount = c.amount;
        geo.addQuad(q);
        double full = 200.0 * 120.0;
        EXPECT_NEAR(geo.coveredArea(), full * std::min(c.amount, 1.f), full * 1e-4)
            << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST(InterfaceGeometry, RadialStartsAtItsOriginAndTurnsClockwise) {
    // A quarter from the bottom, clockwise on screen (y down), covers the bottom-left quarter.
    InterfaceGeometry geo(1, 1);
    UiQuad q;
    q.rect = {0, 0, 100, 100};
    q.fill = QuadFill::Radial360;
    q.fillAmount = 0.25f;
    q.fillOrigin = 0;
    geo.addQuad(q);
    for (const UiVertex& v : geo.vertices()) {
        EXPECT_LE(v.x, 50.001f);
        EXPECT_GE(v.y, 49.999f);
    }
    // Textured quads map the canvas uv top-left onto the image's top row (stored last in GL).
    InterfaceGeometry tex(1, 1);
    UiQuad t;
    t.rect = {0, 0, 10, 10};
    t.texture = std::make_shared<Texture>();
    tex.addQuad(t);
    ASSERT_EQ(tex.batches().size(), 1u);
    EXPECT_EQ(tex.batches()[0].mode, UiBatchMode::Texture);
    EXPECT_FLOAT_EQ(tex.vertices()[0].v, 1.0f);  // top-left corner
}

TEST(InterfaceGeometry, NeighboursSharingATextureShareABatch) {
    InterfaceGeometry geo(1, 1);
    auto tex = std::make_shared<Texture>();
    UiQuad plain;
    plain.rect = {0, 0, 5, 5};
    UiQuad textured = plain;
    textured.texture = tex;
    for (const UiQuad& q : {plain, plain, textured, textured, plain}) geo.addQuad(q);
    ASSERT_EQ(geo.batches().size(), 3u);
    EXPECT_EQ(geo.batches()[0].indexCount, 12u);
    EXPECT_EQ(geo.batches()[1].indexCount, 12u);
}

}  // namespace
}  // namespace hunt
