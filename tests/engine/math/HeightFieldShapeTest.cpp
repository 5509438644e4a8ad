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
