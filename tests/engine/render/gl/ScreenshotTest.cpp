#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "ReferenceScene.h"

namespace hunt {
namespace {

// Set HUNT_UPDATE_REFERENCES=1 to rewrite the reference pictures after an intended change.
bool updating() {
    const char* v = std::getenv("HUNT_UPDATE_REFERENCES");
    return v && std::string(v) == "1";
}

void compareWithReference(const Bitmap& img, const std::string& name) {
    std::string path = std::string(HUNT_TEST_FIXTURES) + "/" + name;
    if (updating()) {
        ASSERT_TRUE(img.writePng(path));
        std::cout << "rewrote " << name << "\n";
        return;
    }
    std::string error;
    auto ref = Bitmap::load(path, &error);
    ASSERT_TRUE(ref) << error;
    ASSERT_EQ(ref->width, img.width);
    ASSERT_EQ(ref->height, img.height);
    // Rasterisers differ a little at edges; the picture as a whole must match.
    EXPECT_LT(test::meanDifference(img, *ref), 3.0) << name;
    EXPECT_LT(test::changedFraction(img, *ref, 40), 0.02) << name;
}

TEST(Screenshot, ReferenceSceneMatches) {
    auto gl = test::openOffscreen(320, 180);
    ASSERT_TRUE(gl.renderer);
    auto scene = test::makeReferenceScene();
    gl.renderer->render(scene.frame);
    compareWithReference(gl.renderer->readPixels(), "reference_scene.png");
}

}  // namespace
}  // namespace hunt
