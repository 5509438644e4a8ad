/*
 * Sends presses, moves and releases to a UI world and checks which widget reacts. A press goes to
 * the topmost graphic under the pointer that accepts it, and from there to the widget that graphic
 * belongs to; a graphic without a widget still blocks what lies beneath. The pressed widget then
 * keeps the pointer until release, which is how clicks, drags and separate fingers are told apart.
 * Events sent through pointerDown, pointerMove and pointerUp are followed by a frame before the
 * outcome is checked.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hunt {
namespace {

// Two overlapping buttons; Front is the later sibling, so it lies over Back.
struct TwoButtons : ::testing::Test {
    test::UiWorld w;
    GameObject* canvas = w.canvas();
    GameObject* back = w.widget<Image, Button>(canvas, "Back", {100, 100, 200, 100});
    GameObject* front = w.widget<Image, Button>(canvas, "Front", {150, 120, 200, 100});
    std::vector<std::string> clicks;
    // Back covers x 100 to 300 and y 100 to 200, Front x 150 to 350 and y 120 to 220. So (200,
    // 150) lies in both, (110, 110) is left of Front and (320, 200) is right of Back. Moving
    // either button means choosing these points again.
    const Vector2 overlap{200, 150}, backOnly{110, 110}, frontOnly{320, 200};

    void SetUp() override {
        // Each listener captures o by value, as the loop variable is gone by the time a click
        // arrives.
        for (GameObject* o : {back, front})
            o->getComponent<Button>()->addListener([this, o] { clicks.push_back(o->name()); });
    }
    // Clears the record first, so the result holds the clicks of this call alone; an empty result
    // means no button reacted.
    std::vector<std::string> clickAt(Vector2 p) {
        clicks.clear();
        w.click(p);
        return clicks;
    }
};

using Clicks = std::vector<std::string>;

TEST_F(TwoButtons, TopmostWins) {
    EXPECT_EQ(clickAt(overlap), Clicks{"Front"});
    EXPECT_EQ(clickAt(backOnly), Clicks{"Back"});
    EXPECT_EQ(clickAt(frontOnly), Clicks{"Front"});
    EXPECT_EQ(clickAt({10, 10}), Clicks{});
    // Reordering siblings changes which one lies on top.
    front->transform()->setParent(nullptr);
    front->transform()->setParent(canvas->transform());
    // Back is reattached last, which makes it the later sibling and puts it on top of Front.
    back->transform()->setParent(nullptr);
    back->transform()->setParent(canvas->transform());
    EXPECT_EQ(clickAt(overlap), Clicks{"Front"});  // presses meet the picture last drawn
    EXPECT_EQ(clickAt(overlap), Clicks{"Back"});
}

TEST_F(TwoButtons, WhatTheFrontOneLetsThrough) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> change;
        // What a click on the overlap should reach while the change is in force.
        Clicks expected;
    } cases[] = {
        {"inactive: not there at all", [](GameObject* o) { o->setActive(false); }, {"Back"}},
        {"graphic disabled: nothing to hit",
         [](GameObject* o) { o->getComponent<Image>()->setEnabled(false); },
         {"Back"}},
        {"not a raycast target: the pointer passes",
         [](GameObject* o) { o->getComponent<Image>()->raycastTarget = false; },
         {"Back"}},
        {"not interactable: swallows the press",
         [](GameObject* o) { o->getComponent<Button>()->interactable = false; },
         {}},
        {"button disabled: its graphic still covers Back",
         [](GameObject* o) { o->getComponent<Button>()->setEnabled(false); },
         {}},
    };
    // Unlike the reordering of siblings above, these changes count from the very next click, both
    // when made and when undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(front);
        EXPECT_EQ(clickAt(overlap), c.expected);
        // Nothing lies beneath Front at this point, so in each case the click is lost, whether it
        // is swallowed or passes through.
        EXPECT_EQ(clickAt(frontOnly), Clicks{});
        // Put it back for the next case.
        front->setActive(true);
        front->getComponent<Image>()->setEnabled(true);
        front->getComponent<Image>()->raycastTarget = true;
        front->getComponent<Button>()->interactable = true;
        front->getComponent<Button>()->setEnabled(true);
        // Proves that the case was fully undone, so one case can't spoil the next. A new case that
        // changes another property must reset it above as well.
        EXPECT_EQ(clickAt(overlap), Clicks{"Front"});
    }
}

TEST_F(TwoButtons, ReleaseMustBeOverThePressedWidget) {
    // Pressed on Front and released over Back: neither is clicked, so the first entry in the
    // record comes from the next press.
    w.ui->pointerDown(frontOnly);
    w.ui->pointerUp(backOnly);
    w.engine.frame(1.f / 60);
    w.ui->pointerDown(backOnly);
    w.ui->pointerMove({5, 5});
    w.ui->pointerUp(backOnly);  // dragged out and back in: still a click
    w.engine.frame(1.f / 60);
    EXPECT_EQ(clicks, Clicks{"Back"});
    // Each finger is followed on its own.
    w.ui->pointerDown(backOnly, 1);
    w.ui->pointerDown(frontOnly, 2);
    // Finger 2 lifts first although finger 1 pressed first. Clicks are recorded in the order of
    // the releases: Front, then Back.
    w.ui->pointerUp(frontOnly, 2);
    w.ui->pointerUp(backOnly, 1);
    w.engine.frame(1.f / 60);
    EXPECT_EQ(clicks, (Clicks{"Back", "Front", "Back"}));
}

TEST_F(TwoButtons, AClickMayRemoveWidgetsBeforeTheNextPress) {
    // Front removes itself at once; the next press in the same frame reaches Back beneath it.
    front->getComponent<Button>()->addListener([this] { w.engine.destroyImmediate(front); });
    w.engine.frame(1.f / 60);
    w.ui->pointerDown(overlap);
    w.ui->pointerUp(overlap);
    w.ui->pointerDown(overlap);
    w.ui->pointerUp(overlap);
    w.engine.frame(1.f / 60);
    // From here on front dangles, because the first click destroyed the object at once.
    EXPECT_EQ(clicks, (Clicks{"Front", "Back"}));
}

TEST_F(TwoButtons, StateTintsTheTargetGraphic) {
    auto* image = front->getComponent<Image>();
    auto* button = front->getComponent<Button>();
    image->color = {1, 0, 0, 1};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    // Reads the colour from the draw list rather than from the image, since the tint shows up
    // there. If the image isn't drawn at all, the clear colour returned matches none of the
    // expectations.
    auto drawnColor = [&] {
        for (const UiDrawItem& item : w.ui->drawList().items)
            if (item.source == image) return item.color;
        return Color::clear();
    };
    w.ui->pointerDown(frontOnly);
    w.engine.frame(1.f / 60);
    EXPECT_TRUE(button->isPressed());
    // The tint is multiplied into the image's own colour, channel by channel: (1, 0, 0, 1) times
    // (0.5, 0.5, 0.5, 1).
    EXPECT_EQ(drawnColor(), (Color{0.5f, 0, 0, 1}));
    w.ui->pointerUp(frontOnly);
    w.engine.frame(1.f / 60);
    // The full red returns after the release, so the tint must not be written back into
    // image->color.
    EXPECT_EQ(drawnColor(), (Color{1, 0, 0, 1}));
    button->interactable = false;
    w.engine.frame(1.f / 60);
    // The default tint of a button that isn't interactable, again multiplied: red drops to 0.78
    // and alpha to 0.5.
    EXPECT_EQ(drawnColor(), (Color{0.78f, 0, 0, 0.5f}));
}

TEST(PointerRouting, ChildrenLabelsAndCanvasOrder) {
    test::UiWorld w;
    // High is created first, so only its order of 5 can place it above Low.
    GameObject* high = w.canvas("High", 5);
    GameObject* low = w.canvas("Low", 0);
    GameObject* lowButton = w.widget<Image, Button>(low, "LowButton", {0, 0, 400, 400});
    GameObject* panel = w.widget<Image>(high, "Panel", {0, 0, 200, 200});
    GameObject* ok = w.widget<Image, Button>(panel, "Ok", {50, 50, 100, 50});
    GameObject* label = w.widget<Text>(ok, "Label", {0, 0, 100, 50});
    label->getComponent<Text>()->setText("OK");
    int okClicks = 0, lowClicks = 0;
    ok->getComponent<Button>()->addListener([&] { ++okClicks; });
    lowButton->getComponent<Button>()->addListener([&] { ++lowClicks; });

    w.click({60, 60});  // on the label: reaches the button it belongs to
    EXPECT_EQ(okClicks, 1);
    w.click({10, 10});  // on the panel: a higher canvas, no widget, blocks the lower canvas
    EXPECT_EQ(lowClicks, 0);
    EXPECT_TRUE(w.ui->isPointerOverInterface({10, 10}));
    w.click({300, 300});
    EXPECT_EQ(lowClicks, 1);
    high->setActive(false);
    // The same point as the first click: with High inactive it now falls through to LowButton.
    w.click({60, 60});
    EXPECT_EQ(lowClicks, 2);
    EXPECT_EQ(okClicks, 1);
    EXPECT_FALSE(w.ui->isPointerOverInterface({500, 500}));
}

TEST(PointerRouting, PointerIsInScreenPixels) {
    test::UiWorld w;
    w.ui->setScreenSize({2560, 1440});  // canvas scale 2
    GameObject* b = w.widget<Image, Button>(w.canvas(), "B", {100, 100, 50, 50});
    int clicks = 0;
    b->getComponent<Button>()->addListener([&] { ++clicks; });
    // The button covers 100 to 150 in canvas units, which is 200 to 300 in pixels. Without the
    // division by the scale this click would hit and the one at 240 would miss.
    w.click({120, 120});  // canvas (60, 60): outside
    EXPECT_EQ(clicks, 0);
    w.click({240, 240});
    EXPECT_EQ(clicks, 1);
}

TEST(PointerRouting, DraggingMovesASlider) {
    test::UiWorld w;
    GameObject* canvas = w.canvas();
    GameObject* obj = w.widget<Image, Slider>(canvas, "Volume", {100, 300, 200, 20});
    auto* slider = obj->getComponent<Slider>();
    slider->maxValue = 10;
    // Starts with no size; the slider lays it out through fillRect.
    GameObject* fill = w.widget<Image>(obj, "Fill", {0, 0, 0, 0});
    slider->fillRect = fill->getComponent<RectTransform>();
    std::vector<float> seen;
    slider->addListener([&](float v) { seen.push_back(v); });

    w.ui->pointerDown({150, 310});  // a press jumps to the pointer
    w.engine.frame(1.f / 60);
    // The track runs from x = 100 to 300, so 150 is a quarter of the way: 2.5 of 10, with a fill
    // 50 wide out of 200.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->rect().width, 50);
    w.ui->pointerMove({250, 400});  // off the slider vertically still drags
    w.engine.frame(1.f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    w.ui->pointerMove({900, 310});
    w.ui->pointerUp({900, 310});
    w.ui->pointerMove({150, 310});  // released: no longer follows
    w.engine.frame(1.f / 60);
    // x = 900 is far past the end of the track, so the value is clamped to maxValue.
    EXPECT_EQ(slider->value(), 10);
    // One entry for each change of value: the release at the same spot and the move after it add
    // none.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10}));

    slider->interactable = false;
    w.ui->pointerDown({150, 310});
    w.ui->pointerMove({200, 310});
    w.ui->pointerUp({200, 310});
    w.engine.frame(1.f / 60);
    EXPECT_EQ(slider->value(), 10);
}

TEST(PointerRouting, GrabbingTheHandleDoesNotJump) {
    test::UiWorld w;
    GameObject* obj = w.widget<Image, Slider>(w.canvas(), "S", {0, 0, 100, 20});
    auto* slider = obj->getComponent<Slider>();
    GameObject* area = w.widget<>(obj, "Area", {0, 0, 100, 20});
    GameObject* handle = w.widget<Image>(area, "Handle", {0, 0, 10, 0});
    auto* hrt = handle->getComponent<RectTransform>();
    // With the pivot at half its width and no offset, the handle is centred on the point for its
    // value: at 0.5 that is x = 50, so its left edge is at 45.
    hrt->pivot = {0.5f, 0};
    hrt->anchoredPosition = {0, 0};
    slider->handleRect = hrt;
    slider->setValue(0.5f);
    w.engine.frame(1.f / 60);
    EXPECT_EQ(hrt->rect(), (Rect{45, 0, 10, 20}));
    w.ui->pointerDown({53, 10});  // 3 right of the handle's centre
    w.engine.frame(1.f / 60);
    // A jump to the pointer would have given 0.53.
    EXPECT_EQ(slider->value(), 0.5f);
    w.ui->pointerMove({73, 10});
    w.engine.frame(1.f / 60);
    // The grab offset of 3 is kept during the drag: (73 - 3) / 100 = 0.7.
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
}

}  // namespace
}  // namespace hunt
