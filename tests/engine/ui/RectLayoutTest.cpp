/*
 * Checks the arithmetic that turns anchors, pivots and sizes into rectangles, first on a lone
 * RectTransform, then on a lone Canvas for the scale factor, and last on a whole hierarchy after a
 * frame. Layout works in canvas units with y growing downwards, and the canvas scale turns the
 * result into screen pixels.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"

namespace hunt {
namespace {

// One set of RectTransform fields and the rectangle they should give; the five vectors are filled
// in the order in which they are declared.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // inside a parent of (100, 50, 400, 200)
};

// The size is the anchored span of the parent plus sizeDelta. The position is the anchor point
// plus anchoredPosition, less pivot times size. For the bottom-right case the anchor is (500,
// 250), so x = 500 - 10 - 40 = 450 and y = 250 - 5 - 20 = 225. With stretched anchors a negative
// sizeDelta is a margin: 400 - 20 = 380 wide, starting at 110.
TEST(RectLayout, AnchorsPivotsAndOffsets) {
    const Rect parent{100, 50, 400, 200};
    const LayoutCase cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {40, 20},
         {0, 0},
         {280, 140, 40, 20}},
        {"top-left corner, pivot top-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {40, 20},
         {10, 5},
         {110, 55, 40, 20}},
        {"bottom-right corner, pivot bottom-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {40, 20},
         {-10, -5},
         {450, 225, 40, 20}},
        {"pivot moves the box around the anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {40, 20},
         {0, 0},
         {260, 150, 40, 20}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretch with a margin of 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {110, 60, 380, 180}},
        {"horizontal band at the top",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 0},
         {100, 50, 400, 30}},
        {"right half, shifted", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {5, 0}, {305, 50, 200, 200}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Needs no game object or canvas, because computeRect is handed the parent's rectangle.
        RectTransform rt;
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.anchoredPosition = c.anchoredPosition;
        Rect r = rt.computeRect(parent);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

// The default reference size is 1280 x 720. A match of 0 follows the width ratio, 1 the height
// ratio, and values between blend the two by powers: at 0.5, ratios of 2 and 1 give the square
// root of 2.
TEST(RectLayout, CanvasScalesWithTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1280, 720}, 0.5f, 1},
        {{2560, 1440}, 0.5f, 2},
        {{1920, 1080}, 0.5f, 1.5f},
        {{2560, 720}, 0.5f, 1.41421356f},  // twice as wide: the geometric mean of 2 and 1
        {{2560, 720}, 0, 2},
        {{2560, 720}, 1, 1},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactorFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    Canvas fixed;
    fixed.scaleMode = CanvasScaleMode::ConstantPixelSize;
    fixed.constantScaleFactor = 3;
    // In this mode the screen size has no influence.
    EXPECT_FLOAT_EQ(fixed.scaleFactorFor({640, 480}), 3);
}

TEST(RectLayout, HierarchyLaysOutInCanvasUnitsAndScreenPixels) {
    test::UiWorld w;
    w.ui->setScreenSize({2560, 1440});  // scale 2: the canvas is 1280 x 720 units
    GameObject* canvas = w.canvas();
    GameObject* panel = w.engine.createObject("Panel", canvas->transform());
    auto* prt = panel->addComponent<RectTransform>();
    prt->anchorMin = {1, 1};
    prt->anchorMax = {1, 1};
    prt->pivot = {1, 1};
    prt->sizeDelta = {200, 100};  // bottom-right corner of the canvas
    // A child without a rect transform passes its parent's rectangle on.
    GameObject* holder = w.engine.createObject("Holder", panel->transform());
    GameObject* icon = w.engine.createObject("Icon", holder->transform());
    auto* irt = icon->addComponent<RectTransform>();
    irt->stretch();
    // The anchors span the parent, so this leaves a margin of 10 on each side.
    irt->sizeDelta = {-20, -20};

    w.engine.frame(1.f / 60);
    // 1280 - 200 = 1080 and 720 - 100 = 620; the screen rectangle below is the same box times 2.
    EXPECT_EQ(prt->rect(), (Rect{1080, 620, 200, 100}));
    EXPECT_EQ(prt->screenRect(), (Rect{2160, 1240, 400, 200}));
    // Measured from Panel's rectangle, since Holder has none of its own: 1080 + 10, 620 + 10, 200
    // - 20 and 100 - 20.
    EXPECT_EQ(irt->rect(), (Rect{1090, 630, 180, 80}));
    EXPECT_EQ(canvas->getComponent<RectTransform>()->rect(), (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(w.ui->drawList().canvases.at(0).size, (Vector2{1280, 720}));
}

}  // namespace
}  // namespace hunt
