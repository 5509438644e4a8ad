// What callbacks may do while objects, scenes and the engine itself are taken down.
#include "CoreTestSupport.h"
#include "engine/core/AssetRegistry.h"

namespace hunt {
namespace {

// Counted globally because the Counter itself may be gone once the load has replaced its scene,
// and its own fields could then no longer be read.
int g_updatesAfterUnload = 0;
bool g_unloaded = false;

class Counter : public Component {
    HUNT_COMPONENT(Counter)
public:
    int updates = 0;
    int starts = 0;
    void start() override { ++starts; }
    void update() override {
        ++updates;
        if (g_unloaded) ++g_updatesAfterUnload;
    }
};

// Shows another object again when it is disabled, as a panel that hands over to another does.
class ShowOnDisable : public Component {
    HUNT_COMPONENT(ShowOnDisable)
public:
    Ref<GameObject> other;
    void onDisable() override {
        if (other) other->setActive(true);
    }
};

// Keeps its trail: moves a child to the top level when it is destroyed.
class KeepChild : public Component {
    HUNT_COMPONENT(KeepChild)
public:
    Ref<GameObject> child;
    Ref<GameObject> anchor;
    void onDestroy() override {
        if (child && anchor) child->transform()->setParent(anchor->transform());
    }
};

// Only the first one lives: a second copy destroys itself when it is created.
int g_onlyOneStarts = 0;

class OnlyOne : public Component {
    HUNT_COMPONENT(OnlyOne)
public:
    // Static, so it outlives a test and its engine; the test that uses it resets it before the
    // first copy and again at the end.
    static inline Ref<OnlyOne> first;
    int starts = 0;
    void awake() override {
        // The destruction is only scheduled here: the object is still whole when addComponent
        // returns, which is why the test can take a Ref to the copy afterwards.
        if (first) Engine::current().destroy(gameObject());
        else first = Ref<OnlyOne>(this);
    }
    void start() override {
        ++starts;
        // The global total can still be read after the copy is destroyed, which its own starts
        // cannot.
        ++g_onlyOneStarts;
    }
};

struct OrderSystem : EngineSystem {
    OrderSystem(std::vector<int>& log, int id) : log_(log), id_(id) {}
    // Logs through a reference, so the vector must outlive the engine that owns the system.
    ~OrderSystem() override { log_.push_back(id_); }
    std::vector<int>& log_;
    int id_;
};

using TeardownTest = test::EngineTest;

TEST_F(TeardownTest, AnObjectShownAgainDuringAnUnloadDoesNotRunAfterIt) {
    GameObject* panel = engine.createObject("Panel");
    auto* counter = panel->addComponent<Counter>();
    frames(2);
    ASSERT_GT(counter->updates, 0);
    // Switched off before the load, so that only ShowOnDisable can switch it on again while the
    // old scene goes down.
    panel->setActive(false);
    GameObject* other = engine.createObject("Other");
    other->addComponent<ShowOnDisable>()->other = Ref<GameObject>(panel);
    // Raised before the load, so updates that run inside loadNow count too; lowered afterwards
    // because another test also uses Counter.
    g_unloaded = true;
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    frames(3);
    g_unloaded = false;
    EXPECT_EQ(g_updatesAfterUnload, 0);
}

TEST_F(TeardownTest, ADestructionCannotMoveObjectsOutOfTheDestroyedHierarchy) {
    GameObject* root = engine.createObject("Root");
    GameObject* child = engine.createObject("Trail", root->transform());
    GameObject* anchor = engine.createObject("Anchor");
    auto* keep = root->addComponent<KeepChild>();
    keep->child = Ref<GameObject>(child);
    keep->anchor = Ref<GameObject>(anchor);
    Ref<GameObject> childRef(child);
    // The move is tried from Root's onDestroy, when the teardown has already begun. It must have
    // no effect: Trail goes with Root, and Anchor ends with no children.
    engine.destroy(root);
    frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(anchor->transform()->childCount(), 0);
    frames(1);
}

// The flag sits on Camera, three levels under the destroyed Shot, while Part and Seat do not set
// it and go. Camera's world position is (1,2,3) + (0,0,-2) = (1,2,1), and detaching keeps it while
// the parent becomes null.
TEST_F(TeardownTest, ARiderGetsOffADestroyedHierarchyWithItsWorldPoseAndItsChildren) {
    for (float delay : {0.f, 0.5f}) {
        SCOPED_TRACE(delay);
        GameObject* shot = engine.createObject("Shot");
        shot->transform()->setPosition({1, 2, 3});
        GameObject* part = engine.createObject("Part", shot->transform());
        GameObject* seat = engine.createObject("Seat", part->transform());
        GameObject* camera = engine.createObject("Camera", seat->transform());
        camera->transform()->setLocalPosition({0, 0, -2});
        GameObject* lens = engine.createObject("Lens", camera->transform());
        auto* counter = camera->addComponent<Counter>();
        camera->transform()->setDetachOnParentDestroy(true);
        Ref<GameObject> partRef(part), cameraRef(camera), lensRef(lens);
        engine.destroy(shot, delay);
        frames(1);
        if (delay > 0) {
            EXPECT_EQ(camera->transform()->parent(), seat->transform()) << "it rides until the destruction is due";
            frames(40);  // past the half second
        }
        EXPECT_FALSE(partRef);
        ASSERT_TRUE(cameraRef);
        EXPECT_TRUE(lensRef) << "with its own children";
        EXPECT_EQ(camera->transform()->parent(), nullptr);
        EXPECT_NEAR(Vector3::distance(camera->transform()->position(), {1, 2, 1}), 0, 1e-5f);
        // Compared over a single frame: exactly one more update shows that Camera neither stopped
        // nor runs twice after leaving the hierarchy.
        const int updates = counter->updates;
        frames(1);
        EXPECT_EQ(counter->updates, updates + 1) << "and it runs on";
        engine.destroy(camera);
        frames(1);
        EXPECT_FALSE(cameraRef) << "destroyed itself, it goes";
        EXPECT_FALSE(lensRef);
    }
}

TEST_F(TeardownTest, ASecondCopyDestroyedAsItIsCreatedNeverStarts) {
    OnlyOne::first.reset();
    g_onlyOneStarts = 0;
    engine.createObject("First")->addComponent<OnlyOne>();
    GameObject* second = engine.createObject("Second");
    auto* copy = second->addComponent<OnlyOne>();
    Ref<OnlyOne> copyRef(copy);
    frames(1);
    EXPECT_FALSE(copyRef) << "destroyed at the end of the frame that made it";
    EXPECT_EQ(g_onlyOneStarts, 1) << "only the first copy starts";
    OnlyOne::first.reset();
}

TEST(EngineTeardown, SystemsGoNewestFirst) {
    std::vector<int> order;
    {
        // The inner block ends the engine's life before the check. Its systems are destroyed with
        // it and, added as 1, 2, 3, log 3, 2, 1.
        Engine local;
        local.addSystem(std::make_unique<OrderSystem>(order, 1));
        local.addSystem(std::make_unique<OrderSystem>(order, 2));
        local.addSystem(std::make_unique<OrderSystem>(order, 3));
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

}  // namespace
}  // namespace hunt
