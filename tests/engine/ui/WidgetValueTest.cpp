/*
 * Checks the values that images, sliders and toggles hold: how they are limited, when a change is
 * announced, and how they read back from a scene file or through their registered fields.
 * Listeners push what they receive into a local vector that is compared whole, so a surplus call
 * fails as surely as a missing one. The last test drives the listener list by itself, changing it
 * from inside a call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestWorld.h"
#include "engine/core/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiListeners.h"

namespace hunt {
namespace {

TEST(WidgetValues, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float in, out;
    } cases[] = {{0.25f, 0.25f},
                 {-0.5f, 0},
                 {1.5f, 1},
                 {0, 0},
                 {1, 1},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 1}};
    // NaN needs its own case: comparisons with it are false, so a plain clamp would let it
    // through.
    for (const Case& c : cases) {
        Image img;
        img.setFillAmount(c.in);
        EXPECT_EQ(img.fillAmount(), c.out) << c.in;
    }
    // A value written straight into the field (a scene file, the console) reads clamped too.
    Image img;
    // Writing through the field's address bypasses setFillAmount, so the limit has to hold on
    // reading as well: 3 goes in and 1 comes out.
    const FieldInfo* f = Image::staticType().findField("fillAmount");
    ASSERT_NE(f, nullptr);
    *static_cast<float*>(f->address(static_cast<Component*>(&img))) = 3;
    EXPECT_EQ(img.fillAmount(), 1);
}

TEST(WidgetValues, SliderClampsRoundsAndKeepsFractionsExactly) {
    test::UiWorld w;
    auto* s = w.engine.createObject("S")->addComponent<Slider>();
    std::vector<float> seen;
    s->addListener([&](float v) { seen.push_back(v); });

    s->setValue(0.15f);
    EXPECT_EQ(s->value(), 0.15f);
    // 0.15f widened to double is slightly more than 0.15, so this passes only if the codec writes
    // the short decimal.
    EXPECT_EQ(FieldCodec::write(
                  *Slider::staticType().findField("value")->type,
                  Slider::staticType().findField("value")->address(static_cast<Component*>(s))),
              nlohmann::json(0.15));
    s->setValue(0.15f);  // unchanged: no notification
    s->setValue(7);
    EXPECT_EQ(s->value(), 1);
    s->setValue(-1);
    EXPECT_EQ(s->value(), 0);
    // Listeners get the clamped value, 1 for 7 and 0 for -1, not the number passed in.
    EXPECT_EQ(seen, (std::vector<float>{0.15f, 1, 0}));

    s->minValue = 1;
    s->maxValue = 5;
    s->wholeNumbers = true;
    EXPECT_EQ(s->value(), 1);     // the old value reads inside the new range
    // 1 + 0.6 * 4 = 3.4, which rounds to 3; the normalized value then reads (3 - 1) / 4 = 0.5, not
    // the 0.6 that was set.
    s->setNormalizedValue(0.6f);  // 3.4
    EXPECT_EQ(s->value(), 3);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
    // 4.6 rounds to 5 here too, but the last value the listener saw stays 3.
    s->setValueWithoutNotify(4.6f);
    EXPECT_EQ(s->value(), 5);
    EXPECT_EQ(seen.back(), 3);
}

TEST(WidgetValues, SceneFileValuesReadBackAsWritten) {
    test::UiWorld w(HUNT_TEST_FIXTURES "/widgets.json");
    GameObject* volume = w.engine.find("Canvas/Volume");
    ASSERT_NE(volume, nullptr);
    auto* s = volume->getComponent<Slider>();
    EXPECT_EQ(s->value(), 0.15f);
    const FieldInfo* f = Slider::staticType().findField("value");
    EXPECT_EQ(FieldCodec::write(*f->type, f->address(static_cast<Component*>(s))).dump(), "0.15");

    auto* fill = w.engine.find("Canvas/Timer")->getComponent<Image>();
    EXPECT_EQ(fill->imageType, ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, FillMethod::Vertical);
    EXPECT_EQ(fill->fillAmount(), 1);  // 1.7 in the file
    EXPECT_FALSE(w.engine.find("Canvas/Sound")->getComponent<Toggle>()->isOn());
}

TEST(WidgetValues, ToggleNotifiesOnChangeOnly) {
    test::UiWorld w;
    auto* t = w.engine.createObject("T")->addComponent<Toggle>();
    std::vector<bool> seen;
    t->addListener([&](bool on) { seen.push_back(on); });
    // A toggle starts on, so this call announces nothing. The next one and the first click each
    // change the state; the click after interactable is cleared does not.
    t->setIsOn(true);  // already on
    t->setIsOn(false);
    t->pointerClick();
    t->interactable = false;
    t->pointerClick();
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace hunt

namespace hunt {
namespace {

TEST(WidgetValues, ListenersMayChangeTheListWhileCalled) {
    UiListeners<int> l;
    std::vector<std::string> log;
    // Captured by reference because the first listener is added before the second one's id exists.
    int second = 0;
    l.add([&](int v) {
        log.push_back("first " + std::to_string(v));
        l.remove(second);
        l.add([&](int w) { log.push_back("late " + std::to_string(w)); });
    });
    second = l.add([&](int v) { log.push_back("second " + std::to_string(v)); });
    // The first listener removes the second before its turn, and the one it adds waits for the
    // next call. Call 2 therefore logs "first 2" and "late 2" and adds another late listener,
    // which makes three in the list.
    l.call(1);
    l.call(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    EXPECT_EQ(l.count(), 3u);
    l.clear();
    l.call(3);
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace hunt
