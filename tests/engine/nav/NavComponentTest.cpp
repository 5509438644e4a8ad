// Navigation components: the scene's bake, its cache, and agents walking the scene's ground.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/FileLoaders.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/TerrainCollider.h"

namespace hunt {
namespace {

namespace fs = std::filesystem;

// HUNT_TEST_FIXTURES has to be a string literal, because the path is built by literal
// concatenation.
const std::string kScene = HUNT_TEST_FIXTURES "/walk_around_rock.json";

// A cache folder of this test's own, removed afterwards.
struct CacheFolder {
    // The process id keeps test runs side by side apart, and the test name does so for tests
    // within one process. GoogleTest gives a current test only while one is running, so a
    // CacheFolder can't be made at namespace scope.
    CacheFolder() : path(fs::temp_directory_path() / ("hunt-nav-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Process ids get reused, so an earlier run that died may have left this folder behind. A
        // bake found in it would upset the tests that count bakes.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~CacheFolder() { fs::remove_all(path); }
    fs::path path;
};

class NavScene : public ::testing::Test {
protected:
    // Runs before each test body, so the physics and nav types are registered by the time a scene
    // is loaded.
    void SetUp() override {
        registerPhysicsTypes();
        registerNavTypes();
    }
    // As a fixture member it outlives the engines, which are locals of the test bodies: the folder
    // is removed once they are gone.
    CacheFolder cache;
};

bool insideRock(Vector3 p, float margin) {
    return p.x > 10 - margin && p.x < 14 + margin && p.z > 0 - margin && p.z < 16 + margin;
}

TEST_F(NavScene, AgentWalksRoundTheRockOnTheGroundAndStopsShort) {
    Engine engine;
    // Installed before the scene is loaded. The mesh is checked straight after loadNow, with no
    // frame run in between, so the load itself has to supply it.
    NavSystem& nav = NavSystem::install(engine, cache.path);
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(kScene));
    ASSERT_NE(nav.mesh(), nullptr);
    GameObject* deer = engine.activeScene()->findByPath("Deer");
    auto* agent = deer->getComponent<NavMeshAgent>();
    auto* ground = engine.activeScene()->findByPath("Ground")->getComponent<TerrainCollider>();
    ASSERT_TRUE(agent->isOnNavMesh());

    const Vector3 goal{19, 0, 6};
    ASSERT_TRUE(agent->setDestination(goal));
    float worstGround = 0, top = 0;
    bool crossed = false;
    // 1200 frames of 1/60 s make 20 simulated seconds, enough to walk round and come to rest
    // before the checks below.
    for (int i = 0; i < 60 * 20; ++i) {
        engine.frame(1.f / 60);
        const Vector3 p = deer->transform()->position();
        EXPECT_FALSE(insideRock(p, 0.2f)) << "through the rock at " << p.x << ", " << p.z;
        worstGround = std::max(worstGround, std::abs(p.y - ground->sampleHeight(p)));
        top = std::max(top, p.z);
        // Latched, so having been past the rock's far side once is enough.
        crossed = crossed || p.x > 14;
    }
    const Vector3 end = deer->transform()->position();
    EXPECT_TRUE(crossed);
    EXPECT_GT(top, 16.0f) << "round the rock's far end";
    EXPECT_LT(worstGround, 0.1f) << "kept on the terrain, not on the mesh floating above it";
    // Measured on the ground plane, because the goal's y of 0 is not the terrain's height there.
    // The bounds bracket the agent's stopping distance, which this test does not set.
    const float left = std::hypot(end.x - goal.x, end.z - goal.z);
    EXPECT_GT(left, 0.7f);
    EXPECT_LT(left, 1.3f) << "stops at its stopping distance";
    EXPECT_NEAR(agent->velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_LT(agent->remainingDistance(), 1.05f);

    // Stopped, it holds still; resumed with a new goal, it goes on.
    agent->stop();
    // A new destination alone must not restart a stopped agent: in the next half second it may
    // drift less than 0.3.
    agent->setDestination({19, 0, 20});
    for (int i = 0; i < 30; ++i) engine.frame(1.f / 60);
    EXPECT_LT(Vector3::distance(deer->transform()->position(), end), 0.3f);
    agent->resume();
    for (int i = 0; i < 60; ++i) engine.frame(1.f / 60);
    // The new goal lies at z = 20, well beyond the old one at z = 6, so one second of walking has
    // to show as a gain of over 2 in z.
    EXPECT_GT(deer->transform()->position().z, end.z + 2);
}

TEST_F(NavScene, AnAgentsOwnCollidersAreNotTheGroundItStandsOn) {
    // An animal's zone colliders ride on its bones without a body of their own: the ground under
    // it is the terrain, not its own back.
    Engine engine;
    NavSystem::install(engine, cache.path);
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(kScene));
    GameObject* deer = engine.activeScene()->findByPath("Deer");
    GameObject* back = engine.createObject("Back", deer->transform());
    back->transform()->setLocalPosition({0, 1.2f, 0});
    // A box 0.4 high, hung 1.2 above the deer's origin. Were it taken for ground, the deer would
    // be lifted far more than the 0.1 allowed below.
    back->addComponent<BoxCollider>()->size = {0.6f, 0.4f, 1.4f};
    auto* ground = engine.activeScene()->findByPath("Ground")->getComponent<TerrainCollider>();
    deer->getComponent<NavMeshAgent>()->setDestination({5, 0, 14});
    float worst = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        engine.frame(1.f / 60);
        const Vector3 p = deer->transform()->position();
        worst = std::max(worst, std::abs(p.y - ground->sampleHeight(p)));
    }
    EXPECT_LT(worst, 0.1f);
}

TEST_F(NavScene, UnreachableDestinationGoesToTheNearestReachablePoint) {
    Engine engine;
    NavSystem::install(engine, cache.path);
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(kScene));
    GameObject* deer = engine.activeScene()->findByPath("Deer");
    auto* agent = deer->getComponent<NavMeshAgent>();
    // With no stopping distance, the last check can ask the deer to reach the point itself.
    agent->stoppingDistance = 0;
    // The rock's top is walkable but nothing climbs up to it.
    ASSERT_TRUE(agent->setDestination({10.5f, 3, 2}));
    for (int i = 0; i < 60 * 6; ++i) engine.frame(1.f / 60);
    const Vector3 p = deer->transform()->position();
    EXPECT_LT(p.y, 1.0f);
    // destination() gives the point the agent was really sent to, not the one asked for.
    const Vector3 headedFor = agent->destination();
    EXPECT_LT(headedFor.y, 1.0f) << "the ground by the rock, not its top";
    EXPECT_GT(headedFor.x, 8.5f);
    EXPECT_LT(headedFor.x, 10.0f);
    EXPECT_NEAR(headedFor.z, 2, 0.5f);
    EXPECT_LT(std::hypot(p.x - headedFor.x, p.z - headedFor.z), 0.3f) << "and got there";
}

TEST_F(NavScene, AnUnchangedSceneReadsItsBakeFromTheCache) {
    {
        Engine engine;
        NavSystem& nav = NavSystem::install(engine, cache.path);
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(kScene));
        EXPECT_EQ(nav.bakeCount(), 1);
        EXPECT_FALSE(nav.mesh()->loadedFromCache());
        ASSERT_TRUE(engine.scenes().loadNow(kScene));
        EXPECT_EQ(nav.bakeCount(), 1) << "reloading the scene bakes nothing";
        // Meshes read from the cache count here as well as baked ones: one bake and one cache read
        // make 2.
        EXPECT_EQ(nav.meshCount(), 2);
        EXPECT_TRUE(nav.mesh()->loadedFromCache());
        EXPECT_TRUE(engine.activeScene()->findByPath("Deer")->getComponent<NavMeshAgent>()->isOnNavMesh());
    }
    {
        // A fresh start finds the file; moving the rock is new input and bakes again.
        Engine engine;
        // The first engine is gone by now and this system's count starts at 0, so the cache folder
        // is all the two share.
        NavSystem& nav = NavSystem::install(engine, cache.path);
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(kScene));
        EXPECT_EQ(nav.bakeCount(), 0);
        engine.activeScene()->findByPath("Rock")->transform()->setPosition({6, 1, 8});
        // The move changes the bake's input, and the rebuild is asked for explicitly here. The
        // cached file no longer matches, so the count goes from 0 to 1.
        nav.rebuild(*engine.activeScene());
        EXPECT_EQ(nav.bakeCount(), 1);
    }
}

}  // namespace
}  // namespace hunt
