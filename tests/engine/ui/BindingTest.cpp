/*
 * Presses widgets loaded from a scene fixture and checks the calls bound to them there. The
 * recorder on the Game object keeps a list of calls as strings, so a test drives the pointer and
 * then compares that list, order included, with what it expects.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace hunt {
namespace {

using Calls = std::vector<std::string>;

struct Bindings : ::testing::Test {
    test::UiWorld w{HUNT_TEST_FIXTURES "/bindings.json"};
    // Must stay declared after w: members are initialised in order, and this one searches the
    // scene that w has loaded.
    test::Recorder* game = w.engine.find("Game")->getComponent<test::Recorder>();
};

TEST_F(Bindings, ClickCallsBoundOperationsWithTheirArguments) {
    int listened = 0;
    w.engine.find("Canvas/Play")->getComponent<Button>()->addListener([&] {
        // Runtime listeners run after the bound calls.
        EXPECT_EQ(game->calls.size(), 5u);
        ++listened;
    });
    w.click({50, 30});
    EXPECT_EQ(game->calls, (Calls{"Hit", "SetLevel 3", "SetVolume", "Say go", "Take Play"}));
    EXPECT_EQ(game->volume, 0.15f);
    EXPECT_TRUE(w.engine.activeScene()->findByPath("Popup")->activeSelf());
    EXPECT_EQ(listened, 1);
}

TEST_F(Bindings, BrokenBindingsAreLoggedAndTheRestStillRun) {
    Log::setQuiet(true);
    // The result is dropped so that the search below sees what the click logs, not earlier lines.
    Log::takeRecent();
    w.click({50, 120});
    Log::setQuiet(false);
    EXPECT_EQ(game->calls, Calls{"Hit"});
    std::string log;
    for (const auto& line : Log::takeRecent()) log += line + "\n";
    EXPECT_NE(log.find("Canvas/Broken#Button"), std::string::npos) << log;
    EXPECT_NE(log.find("NoSuchThing"), std::string::npos) << log;
    EXPECT_NE(log.find("NoSuchType"), std::string::npos) << log;
}

TEST_F(Bindings, ValueEventsPassTheirValue) {
    w.ui->pointerDown({215, 20});  // 15% along the slider
    w.engine.frame(1.f / 60);
    EXPECT_EQ(game->volume, 0.15f);
    EXPECT_EQ(game->calls, (Calls{"SetVolume", "SetLevel 9"}));

    game->calls.clear();
    w.click({220, 120});  // the toggle starts on
    w.click({220, 120});
    EXPECT_EQ(game->calls, (Calls{"Flag off", "Flag on"}));
}

}  // namespace
}  // namespace hunt
