/*
 * Drives scene loading through a real engine and scene files from the fixtures folder. loadScene
 * only requests the change; the swap comes at the end of the frame, after the old scene has had
 * its updates, so the tests ask, check that nothing moved, run a frame and look again. Ref handles
 * that turn empty show which objects died, and the journal shows the calls that Recorder
 * components received. Refused and broken loads, asynchronous loads held back by a flag, and
 * objects kept across scenes are covered too.
 */
#include <memory>

#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

class Waiter : public Component {
    HUNT_COMPONENT(Waiter)
public:
    bool resumed = false;
    Routine waitLoad(std::shared_ptr<SceneLoadOperation> op) {
        co_await waitFor(op);
        resumed = true;
    }
};

class SceneManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager& s = engine.scenes();
        s.setDataFolder(HUNT_TEST_FIXTURES);
        // The order matters: tests also load by position, with Menu at 0, Play at 1 and Broken at
        // 2.
        s.setBuildList({{"Menu", "scenes/menu.json"}, {"Play", "scenes/play.json"}, {"Broken", "scenes/broken.json"}});
        ASSERT_TRUE(s.loadNow("Menu"));
        menuThing = engine.find("MenuThing");
        ASSERT_TRUE(menuThing);
        // Gets MenuThing's first frame over with; the journal and errors are emptied after it, so
        // a test sees only what it causes itself.
        frames(1);
        journal().clear();
        errors();
    }
    Ref<GameObject> menuThing;
};

TEST_F(SceneManagerTest, LoadsByNameOrIndexAtTheEndOfTheFrame) {
    struct Case {
        const char* name;
        int index;  // used when name is null
    };
    // Starting from Menu, the cases go to Play, Menu, Play and Menu again, so each one really
    // changes the scene and the old name can be told from the new.
    for (Case c : {Case{"Play", -1}, Case{nullptr, 0}, Case{nullptr, 1}, Case{"Menu", -1}}) {
        const std::string before = engine.scenes().activeName();
        const std::string want = c.name ? c.name : engine.scenes().buildList()[c.index].name;
        Ref<GameObject> old = engine.activeScene()->rootObjects().front();
        ASSERT_TRUE(c.name ? engine.scenes().loadScene(c.name) : engine.scenes().loadScene(c.index));
        EXPECT_EQ(engine.scenes().activeName(), before) << "not before the end of the frame";
        EXPECT_TRUE(old);
        engine.frame(0.02f);
        EXPECT_EQ(engine.scenes().activeName(), want);
        EXPECT_EQ(engine.activeScene()->buildIndex(), engine.scenes().buildIndexOf(want));
        EXPECT_FALSE(old) << "objects of the old scene are destroyed";
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(SceneManagerTest, SceneChangeRunsDestroyAndCreationCalls) {
    Ref<Recorder> rec = menuThing->getComponent<Recorder>();
    Ref<GameObject> child = engine.find("MenuThing/MenuChild");
    engine.scenes().loadScene("Play");
    engine.frame(0.02f);
    EXPECT_FALSE(rec);
    EXPECT_FALSE(child);
    // The old scene still gets its whole frame before it is torn down, while the new objects are
    // only woken and enabled; their start waits for the next frame.
    EXPECT_EQ(callsOf("MenuThing"), (std::vector<std::string>{"fixedUpdate", "update", "lateUpdate", "onDisable",
                                                              "onDestroy"}));
    EXPECT_EQ(callsOf("PlayThing"), (std::vector<std::string>{"awake", "onEnable"}));
    engine.frame(0.02f);
    EXPECT_EQ(countOf("PlayThing.start"), 1);
    EXPECT_EQ(engine.find("MenuThing"), nullptr);
}

TEST_F(SceneManagerTest, UnknownNamesAndIndexesChangeNothing) {
    struct Case {
        const char* name;
        int index;
    };
    // With three scenes listed, 3 is the first index past the end. The index is ignored wherever a
    // name is given, the empty one included.
    for (Case c : {Case{"Nope", 0}, Case{"", 0}, Case{nullptr, 3}, Case{nullptr, -1}, Case{nullptr, 1000}}) {
        const bool ok = c.name ? engine.scenes().loadScene(c.name) : engine.scenes().loadScene(c.index);
        EXPECT_FALSE(ok);
        EXPECT_EQ(errors().size(), 1u) << (c.name ? c.name : std::to_string(c.index));
        EXPECT_FALSE(engine.scenes().loadPending());
        auto op = c.name ? engine.scenes().loadSceneAsync(c.name) : engine.scenes().loadSceneAsync(c.index);
        // A refused asynchronous load still hands back an operation, finished and failed from the
        // outset, so a routine waiting on it would not hang.
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(errors().size(), 1u);
        frames(2);
        EXPECT_EQ(engine.scenes().activeName(), "Menu");
        EXPECT_TRUE(menuThing);
    }
    EXPECT_EQ(countOf("MenuThing.onDestroy"), 0);

    // A scene in the build list whose file is broken: logged, and the running scene stays.
    EXPECT_TRUE(engine.scenes().loadScene("Broken"));
    // The request was accepted because the name is in the list; the damage shows only when the
    // load is carried out in this frame.
    engine.frame(0.02f);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(engine.scenes().activeName(), "Menu");
    EXPECT_TRUE(menuThing);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNineTenthsUntilAllowed) {
    auto* waiter = engine.createObject("Waiter")->addComponent<Waiter>();
    // Without this the waiter would be destroyed along with Menu at the swap and could never
    // report that it resumed.
    engine.dontDestroyOnLoad(waiter->gameObject());
    auto op = engine.scenes().loadSceneAsync("Play");
    op->allowSceneActivation = false;
    waiter->startRoutine(waiter->waitLoad(op));
    EXPECT_FALSE(op->isDone());
    EXPECT_LT(op->progress(), 0.9f);

    for (int i = 0; i < 5; ++i) {
        engine.frame(0.02f);
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(engine.scenes().activeName(), "Menu");
        EXPECT_TRUE(menuThing);
    }
    EXPECT_FALSE(waiter->resumed);

    op->allowSceneActivation = true;
    engine.frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(engine.scenes().activeName(), "Play");
    EXPECT_FALSE(menuThing);
    // The swap came at the end of the last frame, so one more is run to let the waiting routine
    // notice it.
    engine.frame(0.02f);
    EXPECT_TRUE(waiter->resumed);

    // Allowed from the start: swaps at the end of the frame it was asked in.
    auto quick = engine.scenes().loadSceneAsync(0);
    engine.frame(0.02f);
    EXPECT_TRUE(quick->isDone());
    EXPECT_EQ(engine.scenes().activeName(), "Menu");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveLoadsAndKeepRunning) {
    Recorder* keeper = makeRecorder("Keeper");
    Ref<GameObject> keptChild = engine.createObject("KeptChild", keeper->transform());
    Ref<Recorder> keptRef = keeper;
    engine.dontDestroyOnLoad(keptChild.get());  // marking a child keeps its whole hierarchy
    EXPECT_EQ(keeper->gameObject()->scene(), &engine.persistentScene());

    engine.scenes().loadScene("Play");
    engine.frame(0.02f);
    engine.scenes().loadScene(0);
    engine.frame(0.02f);
    ASSERT_TRUE(keptRef);
    EXPECT_TRUE(keptChild);
    EXPECT_EQ(keptChild->transform()->parent(), keeper->transform());
    EXPECT_EQ(countOf("Keeper.onDestroy"), 0);
    journal().clear();
    engine.frame(0.02f);
    EXPECT_EQ(countOf("Keeper.update"), 1);
    EXPECT_EQ(engine.find("Keeper/KeptChild"), keptChild.get());
}

TEST_F(SceneManagerTest, ParentingAcrossScenesMovesTheChildIntoItsParentsScene) {
    // A kept object put under an object of the running scene goes with that scene.
    Ref<GameObject> kept = engine.createObject("Kept");
    engine.dontDestroyOnLoad(kept.get());
    kept->transform()->setParent(menuThing->transform());
    EXPECT_EQ(kept->scene(), menuThing->scene());

    // An object of the running scene put under a kept object is kept with it.
    Ref<GameObject> anchor = engine.createObject("Anchor");
    engine.dontDestroyOnLoad(anchor.get());
    Ref<GameObject> rider = engine.createObject("Rider");
    rider->transform()->setParent(anchor->transform());
    EXPECT_EQ(rider->scene(), &engine.persistentScene());

    engine.scenes().loadScene("Play");
    engine.frame(0.02f);
    EXPECT_FALSE(kept) << "destroyed with its parent";
    ASSERT_TRUE(anchor);
    ASSERT_TRUE(rider);
    EXPECT_EQ(anchor->transform()->childCount(), 1);
    EXPECT_EQ(rider->transform()->parent(), anchor->transform());
    EXPECT_EQ(engine.find("Anchor/Rider"), rider.get());
}

TEST_F(SceneManagerTest, PendingWorkOnTheOldSceneIsDropped) {
    auto* rec = menuThing->getComponent<Recorder>();
    struct Ticker {
        static Routine forever() {
            for (;;) co_await nextFrame();
        }
    };
    // The coroutine belongs to no object by itself; starting it through rec ties it to that
    // component, so it ends when the scene goes.
    rec->startRoutine(Ticker::forever());
    engine.destroy(menuThing.get(), 5);
    engine.scenes().loadScene("Play");
    engine.frame(0.02f);
    EXPECT_EQ(engine.routines().count(), 0u);
    // 300 frames of 0.02 s make 6 s, more than the 5 s delay, so a destroy still queued for the
    // dead object would have come due.
    frames(300, 0.02f);  // past the delayed destroy
    EXPECT_EQ(engine.scenes().activeName(), "Play");
    EXPECT_TRUE(engine.find("PlayThing"));
}

TEST(SceneManagerWithoutReader, RefusesLoadsAndSaysWhy) {
    // Core reads no scene files itself: an engine nobody gave a reader loads nothing.
    Log::setQuiet(true);
    Log::takeRecent();
    Engine engine;
    EXPECT_FALSE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    EXPECT_EQ(engine.activeScene(), nullptr);
    const std::vector<std::string> lines = Log::takeRecent();
    // Turned off before the assertions, because a failed ASSERT leaves the test at once and would
    // keep the log quiet for later tests.
    Log::setQuiet(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no scene file reader is installed"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace hunt::test
