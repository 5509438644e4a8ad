/*
 * Works the demo scene's HUD with a scripted mouse. Positions come from the widgets' screen
 * rectangles, mouse moves and button changes are queued on the input system, and a frame has to
 * run before their effect can be checked.
 */
#include <gtest/gtest.h>

#include "DemoSceneFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace hunt::demo {
namespace {

// The HUD driven the way a mouse drives it: through the input kit.
class DemoSceneHudTest : public DemoSceneFixture {
protected:
    // Returns the screen point at the fractions fx and fy of a widget's rectangle: with x = 100
    // and width 200, fx = 0.9 gives 280. An unknown path fails the test and returns a default
    // point.
    Vector2 mouseAt(const char* path, float fx, float fy = 0.5f) {
        GameObject* o = engine.find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {};
        const Rect& r = o->getComponent<RectTransform>()->screenRect();
        return {r.x + r.width * fx, r.y + r.height * fy};
    }
    ScriptedInput& mouse() { return engine.system<InputSystem>()->scripted(); }
    // Press and release fall in separate frames, so the interface sees the button down before it
    // sees it up.
    void click(Vector2 at) {
        mouse().moveMouseTo(at);
        mouse().key("mouse 0", true);
        step();
        mouse().key("mouse 0", false);
        step();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
    }
};

TEST_F(DemoSceneHudTest, ClickingTheButtonHidesTheHint) {
    GameObject* hint = engine.find("Canvas/Hint");
    ASSERT_NE(hint, nullptr);
    // A click on the landscape beside it does nothing.
    click({640, 360});
    EXPECT_TRUE(hint->activeSelf());
    click(mouseAt("Canvas/HideHintButton", 0.5f));
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(DemoSceneHudTest, DraggingTheSliderMovesItsValueFillAndHandle) {
    Slider* slider = engine.find("Canvas/VolumeSlider")->getComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    // Left button down on the handle, drag to nine tenths, let go.
    mouse().moveMouseTo(mouseAt("Canvas/VolumeSlider", 0.5f));
    mouse().key("mouse 0", true);
    step();
    // The drag goes through 0.7 with a frame of its own, so the slider has to follow the pointer
    // while it is held.
    mouse().moveMouseTo(mouseAt("Canvas/VolumeSlider", 0.7f));
    step();
    mouse().moveMouseTo(mouseAt("Canvas/VolumeSlider", 0.9f));
    step();
    mouse().key("mouse 0", false);
    step();
    // The tolerance leaves room for a track that does not span the widget's rectangle exactly.
    EXPECT_NEAR(slider->value(), 0.9f, 0.03f);
    const Rect& fill = engine.find("Canvas/VolumeSlider/Fill")->getComponent<RectTransform>()->screenRect();
    const Rect& track = engine.find("Canvas/VolumeSlider")->getComponent<RectTransform>()->screenRect();
    // Fill and handle are measured as shares of the slider's width, so the check does not depend
    // on the HUD's size in pixels.
    EXPECT_NEAR(fill.width / track.width, 0.9f, 0.03f);
    const Rect& handle = engine.find("Canvas/VolumeSlider/Handle")->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR((handle.center().x - track.x) / track.width, 0.9f, 0.03f);
}

}  // namespace
}  // namespace hunt::demo
