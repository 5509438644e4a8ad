// A height field's layout over its noise: a flattened basin floor, a rim that rises to rimHeight
// at the edge of the playing area, a lake hollowed out of the floor; no layout leaves the noise.
#include <gtest/gtest.h>

#include "engine/math/HeightField.h"

using namespace hunt;

TEST(HeightFieldShape, ABasinWithARimAndALake) {
    HeightFieldSettings plain = HeightField::centred(11, 360, 181, 10);
    HeightFieldSettings shaped = plain;
    shaped.shape = {112, 34, 42, 0.75f, 70, 60, 24, 4};
    const HeightGrid a = HeightField::generate(plain), b = HeightField::generate(shaped);
    // World X/Z: the square is centred on the origin.
    auto h = [](const HeightGrid& g, float x, float z) { return g.heightAt(x, z); };
    // The floor: a quarter of the hills' height is left.
    EXPECT_NEAR(h(b, 0, -40), 0.25f * h(a, 0, -40), 1e-3f);
    // Beyond the rim: the hills plus the full rim height.
    EXPECT_NEAR(h(b, 0, -170), h(a, 0, -170) + 42, 1e-3f);
    // The lake's middle lies its depth below the floor there.
    EXPECT_NEAR(h(b, 70, 60), 0.25f * h(a, 70, 60) - 4, 1e-3f);
    // Without a layout the field is the noise alone.
    HeightFieldSettings none = plain;
    none.shape.lakeRadius = 0;
    EXPECT_EQ(HeightField::generate(none).heights, a.heights);
}

// Whoever asks for the grid of the same settings while another holds it gets that very grid;
// other settings, or a request once nobody holds it, make one anew, with generate()'s heights.
TEST(HeightFieldShape, ASharedGridIsMadeOnceWhileHeld) {
    HeightFieldSettings s = HeightField::centred(5, 120, 65, 8);
    s.shape = {40, 20, 10, 0.7f, 10, 5, 12, 3};
    auto first = HeightField::shared(s);
    auto again = HeightField::shared(s);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(first->heights, HeightField::generate(s).heights);
    HeightFieldSettings other = s;
    other.seed = 6;
    EXPECT_NE(HeightField::shared(other).get(), first.get());
    first.reset();
    again.reset();
    EXPECT_EQ(HeightField::shared(s)->heights, HeightField::generate(s).heights);
}
