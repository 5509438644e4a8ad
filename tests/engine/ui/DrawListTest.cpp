/*
 * Runs whole frames of a small UI world and checks what they leave behind: the list of items to
 * draw, in back-to-front order, and the labels made by GUI callbacks. Most tests build or change a
 * hierarchy, run a frame, then compare the names of the drawn objects. The list reflects the last
 * frame, so a change has to be followed by a frame before the list is read again.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/AssetRegistry.h"
#include "engine/data/FileLoaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hunt {
namespace {

// Keeps the order of the list, so comparing the result checks drawing order as well as visibility.
std::vector<std::string> drawnNames(const UiDrawList& list) {
    std::vector<std::string> out;
    for (const UiDrawItem& item : list.items) out.push_back(item.source->gameObject()->name());
    return out;
}

TEST(DrawList, ShowsWhatIsVisibleInDrawingOrder) {
    test::UiWorld w;
    // Top is made first but has the higher order, so its Cover must still be drawn after
    // everything on Hud.
    GameObject* top = w.canvas("Top", 2);
    GameObject* hud = w.canvas("Hud", 0);
    w.widget<Image>(top, "Cover", {0, 0, 10, 10});
    GameObject* timer = w.widget<Image>(hud, "Timer", {10, 20, 30, 40});
    auto* fill = timer->getComponent<Image>();
    fill->imageType = ImageType::Filled;
    fill->fillMethod = FillMethod::Radial360;
    fill->fillOrigin = 2;
    fill->setFillAmount(0.3f);
    GameObject* score = w.widget<Text>(timer, "Score", {0, 0, 30, 10});
    score->getComponent<Text>()->setText("<color=red>10</color> pts");
    // None of the next four may reach the list: an inactive object, a disabled graphic, a fully
    // transparent colour and a text without content.
    w.widget<Image>(hud, "Hidden", {0, 0, 5, 5})->setActive(false);
    w.widget<Image>(hud, "Off", {0, 0, 5, 5})->getComponent<Image>()->setEnabled(false);
    w.widget<Image>(hud, "Clear", {0, 0, 5, 5})->getComponent<Image>()->color = Color::clear();
    w.widget<Text>(hud, "Empty", {0, 0, 5, 5});

    w.engine.frame(1.f / 60);
    const UiDrawList& list = w.ui->drawList();
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"Timer", "Score", "Cover"}));
    ASSERT_EQ(list.canvases.size(), 2u);
    EXPECT_EQ(list.canvases[0].canvas, hud->getComponent<Canvas>());
    // An item refers to its canvas by index into list.canvases; 1 is Top, which sorts after Hud.
    EXPECT_EQ(list.items[2].canvas, 1);

    const UiDrawItem& t = list.items[0];
    EXPECT_EQ(t.kind, UiDrawKind::Image);
    EXPECT_EQ(t.rect, (Rect{10, 20, 30, 40}));
    EXPECT_TRUE(t.filled);
    EXPECT_EQ(t.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(t.fillOrigin, 2);
    EXPECT_EQ(t.fillAmount, 0.3f);
    EXPECT_EQ(t.sprite, nullptr);

    const UiDrawItem& s = list.items[1];
    EXPECT_EQ(s.kind, UiDrawKind::Text);
    // Asserted rather than expected, because the lines below dereference the pointer and index the
    // runs.
    ASSERT_NE(s.runs, nullptr);
    ASSERT_EQ(s.runs->size(), 2u);
    EXPECT_EQ((*s.runs)[0].text, "10");
    EXPECT_EQ((*s.runs)[0].color, Color::red());
    EXPECT_EQ((*s.runs)[1].text, " pts");

    // An image with nothing left to fill draws nothing, but still catches the pointer.
    fill->setFillAmount(0);
    w.engine.frame(1.f / 60);
    EXPECT_EQ(drawnNames(w.ui->drawList()), (std::vector<std::string>{"Score", "Cover"}));
    // Timer spans x 10 to 40 and y 20 to 60, and the point is clear of Score and Cover, so only
    // the unfilled image can catch it.
    EXPECT_TRUE(w.ui->isPointerOverInterface({15, 55}));
}

TEST(DrawList, FollowsChangesOfTheHierarchy) {
    test::UiWorld w;
    GameObject* canvas = w.canvas();
    GameObject* a = w.widget<Image>(canvas, "A", {0, 0, 10, 10});
    GameObject* b = w.widget<Image>(canvas, "B", {0, 0, 10, 10});
    GameObject* outside = w.engine.createObject("Outside");
    w.widget<Image>(outside, "C", {0, 0, 10, 10});
    // Runs a frame before reading, so each expectation sees the hierarchy as it stands after the
    // change just above it.
    auto frame = [&] {
        w.engine.frame(1.f / 60);
        return drawnNames(w.ui->drawList());
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(frame(), (Names{"A", "B"}));

    a->transform()->setParent(nullptr);  // to the end of the canvas
    a->transform()->setParent(canvas->transform());
    EXPECT_EQ(frame(), (Names{"B", "A"}));
    outside->transform()->setParent(b->transform());
    // Children follow their parent directly and come before its next sibling, so C lands between B
    // and A.
    EXPECT_EQ(frame(), (Names{"B", "C", "A"}));
    GameObject* plain = w.engine.createObject("Plain", canvas->transform());
    // An object without a graphic adds nothing; it shows up once it has a rect transform and an
    // image.
    EXPECT_EQ(frame(), (Names{"B", "C", "A"}));
    plain->addComponent<RectTransform>();
    plain->addComponent<Image>();
    EXPECT_EQ(frame(), (Names{"B", "C", "A", "Plain"}));

    // A disabled graphic destroyed later, and a widget added to a drawn image.
    b->getComponent<Image>()->setEnabled(false);
    // Disabling the graphic of B hides only that image. Its child C is still drawn, unlike under
    // an inactive object.
    EXPECT_EQ(frame(), (Names{"C", "A", "Plain"}));
    w.engine.destroyImmediate(b->getComponent<Image>());
    EXPECT_EQ(frame(), (Names{"C", "A", "Plain"}));
    int clicks = 0;
    plain->addComponent<Button>()->addListener([&] { ++clicks; });
    // On the 1280 x 720 canvas that rectangle spans 590 to 690 across and 310 to 410 down.
    w.click({640, 360});  // a default rect transform: 100 x 100 in the middle
    EXPECT_EQ(clicks, 1);
}

// The canvases exist before the UiSystem is added, so the system has to pick up components that
// are already there. Inner is a canvas inside a canvas, and its image is drawn after the widgets
// of the outer one.
TEST(DrawList, CanvasesMadeBeforeTheSystemAndNestedCanvases) {
    Engine engine;
    registerUiTypes();
    installFileLoaders(engine);
    engine.scenes().loadNow(HUNT_TEST_FIXTURES "/widgets.json");
    GameObject* inner = engine.createObject("Inner", engine.find("Canvas")->transform());
    inner->addComponent<RectTransform>()->stretch();
    inner->addComponent<Canvas>();
    inner->addComponent<Image>();
    auto* ui = static_cast<UiSystem*>(engine.addSystem(std::make_unique<UiSystem>()));
    engine.frame(1.f / 60);
    EXPECT_EQ(drawnNames(ui->drawList()), (std::vector<std::string>{"Volume", "Timer", "Inner"}));
}

TEST(DrawList, ImagesNameTheirSpriteInSceneFiles) {
    Engine engine;
    registerUiTypes();
    auto sprite = std::make_unique<Sprite>();
    sprite->setName("Crosshair");
    sprite->textureName = "crosshair.png";
    // The registry takes ownership, so only the raw pointer is kept for the comparison below. The
    // sprite is added before the scene loads so that the scene can find it by name.
    const Sprite* crosshair = static_cast<Sprite*>(engine.assets().add(std::move(sprite)));
    auto* ui = static_cast<UiSystem*>(engine.addSystem(std::make_unique<UiSystem>()));
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/sprite.json"));
    engine.frame(1.f / 60);
    ASSERT_EQ(ui->drawList().items.size(), 1u);
    const UiDrawItem& item = ui->drawList().items[0];
    EXPECT_EQ(item.sprite, crosshair);
    // A 64 x 64 box centred on 1280 x 720: 640 - 32 = 608 and 360 - 32 = 328.
    EXPECT_EQ(item.rect, (Rect{608, 328, 64, 64}));
    EXPECT_NEAR(item.color.a, 0.5f, 0.01f);
    // The point is the centre of the drawn image, so being drawn is not enough to catch the
    // pointer.
    EXPECT_FALSE(ui->isPointerOverInterface({640, 360}));
}

TEST(GuiPass, LabelsAreRebuiltEveryFrameByLiveOwners) {
    test::UiWorld w;
    GameObject* a = w.engine.createObject("A");
    auto* owner = a->addComponent<test::Recorder>();
    int frames = 0;
    int id = addGuiCallback(owner, [&](GuiPass& gui) {
        ++frames;
        gui.label({10, 10, 200, 30}, "Frame " + std::to_string(frames), 20,
                  TextAnchor::MiddleCenter, Color::yellow(), "box");
    });
    // With a null owner the callback is tied to no component and keeps running after the other one
    // has stopped.
    addGuiCallback(nullptr, [](GuiPass& gui) {
        gui.label({0, gui.screenSize().y - 20, 100, 20}, "always");
    });
    ASSERT_NE(id, 0);

    w.engine.frame(1.f / 60);
    w.engine.frame(1.f / 60);
    auto labels = w.ui->labels();
    // Two frames have run, yet there are two labels and not four: each frame starts from an empty
    // set.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "Frame 2");
    EXPECT_EQ(labels[0].style, "box");
    EXPECT_EQ(labels[0].alignment, TextAnchor::MiddleCenter);
    // The screen is 720 high, and the callback places its label 20 above the bottom edge.
    EXPECT_EQ(labels[1].rect.y, 700);

    owner->setEnabled(false);
    w.engine.frame(1.f / 60);
    EXPECT_EQ(w.ui->labels().size(), 1u);
    owner->setEnabled(true);
    // Destruction is deferred, so the callback runs once more. The count goes from 2 to 3 there,
    // skips the disabled frame before it and stays at 3 in the frame after.
    w.engine.destroy(a);
    w.engine.frame(1.f / 60);  // its last frame
    w.engine.frame(1.f / 60);
    EXPECT_EQ(frames, 3);
    ASSERT_EQ(w.ui->labels().size(), 1u);
    EXPECT_EQ(w.ui->labels()[0].text, "always");
}

}  // namespace
}  // namespace hunt
