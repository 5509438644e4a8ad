// A passive animal with ChangeAi, drawn offscreen through the program's frame drawer: when the
// only camera turns away from it, it writes "visible" to the log once, and nothing when the camera
// turns back; headless, with nothing drawn, it never does.
#include <algorithm>
#include <cstdlib>

#include "app/FrameDrawer.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class ChangeAiTest : public GameFixture {
protected:
    void load() {
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/sighted.json"));
        eye = engine.find("Eye")->transform();
    }
    void openDrawer() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        std::unique_ptr<FrameDrawer> d = FrameDrawer::open(true, error);
        ASSERT_TRUE(d) << "no offscreen drawing: " << error;
        engine.addSystem(std::move(d));
    }
    // The "visible" lines written since the last call.
    long visibleLines() {
        const auto lines = Log::takeRecent();
        return std::count(lines.begin(), lines.end(), "visible");
    }
    Transform* eye = nullptr;
};

TEST_F(ChangeAiTest, WritesVisibleOnceWhenNoCameraSeesTheAnimalAnyMore) {
    openDrawer();
    load();
    frames(3);
    EXPECT_EQ(visibleLines(), 0) << "in view";
    eye->setRotation(Quaternion::euler(0, 180, 0));
    frames(1);
    EXPECT_EQ(visibleLines(), 1) << "the camera turned away";
    frames(10);
    EXPECT_EQ(visibleLines(), 0) << "once, not every frame";
    eye->setRotation(Quaternion::identity());
    frames(3);
    EXPECT_EQ(visibleLines(), 0) << "back in view: nothing else happens";
    eye->setRotation(Quaternion::euler(0, 90, 0));
    frames(2);
    EXPECT_EQ(visibleLines(), 1) << "away again";
    ASSERT_TRUE(engine.find("Bear")) << "still the passive animal";
}

TEST_F(ChangeAiTest, HeadlessNothingIsSeenSoNothingIsWritten) {
    load();
    frames(3);
    eye->setRotation(Quaternion::euler(0, 180, 0));
    frames(3);
    EXPECT_EQ(visibleLines(), 0);
}

}  // namespace
