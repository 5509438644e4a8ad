// The component layer over the physics world, driven through scene files and frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FileLoaders.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/world/PhysicsWorld.h"

namespace hunt {

// Writes down every trigger entry its object sees, as "own object <- other object".
class TriggerLog : public Component {
    HUNT_COMPONENT(TriggerLog)
public:
    static std::vector<std::string>& entries() {
        static std::vector<std::string> e;
        return e;
    }
    void onTriggerEnter(Component* other) override {
        entries().push_back(gameObject()->name() + "<-" + other->gameObject()->name());
    }
};

namespace {

constexpr float kStep = 0.02f;

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTypes();
        TypeRegistry::global().add<TriggerLog>();
        TriggerLog::entries().clear();
        PhysicsSystem::install(engine);
    }
    void load(const char* file) {
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(std::string(HUNT_TEST_FIXTURES "/") + file));
    }
    void run(float seconds) {
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) engine.frame(kStep);
    }
    GameObject* object(const char* path) { return engine.activeScene()->findByPath(path); }
    std::vector<std::string> namesAlong(Vector3 origin, Vector3 dir, float length, uint32_t mask) {
        std::vector<std::string> out;
        for (const RaycastHit& h : Physics::raycastAll(origin, dir, length, mask))
            out.push_back(h.collider->gameObject()->name());
        return out;
    }

    Engine engine;
};

TEST_F(PhysicsScene, BodiesFallRestAndCarryTheirTransforms) {
    load("crate_on_ground.json");
    Transform* crate = object("Crate")->transform();
    Transform* ball = object("Ball")->transform();
    run(0.5f);
    EXPECT_LT(crate->position().y, 3.5f) << "the crate falls under gravity";
    run(3.0f);
    // Resting on the ground's top face (y = 0): the box's half height, the ball's scaled radius.
    EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate->position().x, 0.0f, 0.05f);
    EXPECT_NEAR(crate->eulerAngles().y, 30.0f, 1.0f);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "the Rigidbody's object follows its child's sphere";
    auto* rb = object("Crate")->getComponent<Rigidbody>();
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);

    // Game code moving a dynamic body's transform teleports it; an impulse sets it going.
    crate->setPosition({-5, 2, 0});
    rb->addForce({0, 0, 10}, ForceMode::Impulse);  // 5 kg: 2 m/s
    run(kStep);
    EXPECT_NEAR(crate->position().x, -5.0f, 0.01f);
    EXPECT_NEAR(rb->velocity().z, 2.0f, 0.1f);
}

TEST_F(PhysicsScene, GravityAndTheLayerMatrix) {
    load("crate_on_ground.json");
    Transform* crate = object("Crate")->transform();
    Physics::setGravity({0, 0, 0});
    run(1.0f);
    EXPECT_NEAR(crate->position().y, 4.0f, 0.01f) << "no gravity, no fall";

    Physics::setGravity({0, -9.81f, 0});
    Physics::ignoreLayerCollision(9, 10);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(10, 9));
    run(2.0f);
    EXPECT_LT(crate->position().y, -1.0f) << "the crate's layer passes through the ground's";
}

TEST_F(PhysicsScene, StaticAndKinematicCollidersFollowTheirTransforms) {
    load("ray_targets.json");
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");

    // A static collider moved aside, the kinematic animal moved by its root: both are met where
    // their transforms now are once a physics step has run.
    object("Near")->transform()->setPosition({3, 0, 5});
    object("Animal")->transform()->setPosition({-4, 0, 15});
    run(kStep);
    ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::raycast({-4, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Heart");
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);

    // Shapes follow field changes and the object's scale.
    object("Near")->getComponent<BoxCollider>()->size = {1, 1, 3};
    object("Near")->transform()->setLocalScale({1, 1, 2});
    run(kStep);
    ASSERT_TRUE(Physics::raycast({3, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(object("Near")->getComponent<BoxCollider>()->bounds().size().z, 6.0f, 0.1f);
}

// Which Rigidbody a collider belongs to is looked up again whenever one is added above it, goes,
// or the collider moves under another object, even between steps where nothing else changed.
TEST_F(PhysicsScene, CollidersFollowRigidbodiesThatComeGoAndChangeAboveThem) {
    load("ray_targets.json");
    PhysicsWorld& world = PhysicsSystem::of(engine).world();
    auto* near = object("Near")->getComponent<BoxCollider>();
    auto* heart = object("Animal/Heart")->getComponent<SphereCollider>();
    run(kStep);
    ASSERT_EQ(world.motionType(near->body()), MotionType::Static);
    ASSERT_EQ(near->attachedRigidbody(), nullptr);

    auto* rb = object("Near")->addComponent<Rigidbody>();
    run(kStep);
    EXPECT_EQ(near->attachedRigidbody(), rb);
    EXPECT_EQ(world.motionType(near->body()), MotionType::Dynamic) << "a Rigidbody added to its object";

    engine.destroy(rb);
    run(kStep);
    run(kStep);
    EXPECT_EQ(near->attachedRigidbody(), nullptr);
    EXPECT_EQ(world.motionType(near->body()), MotionType::Static) << "its Rigidbody destroyed";

    object("Near")->transform()->setParent(object("Animal")->transform());
    run(kStep);
    EXPECT_EQ(near->attachedRigidbody(), object("Animal")->getComponent<Rigidbody>());
    EXPECT_EQ(world.motionType(near->body()), MotionType::Kinematic) << "moved under the kinematic animal";

    object("Animal/Heart")->transform()->setParent(nullptr);
    run(kStep);
    EXPECT_EQ(heart->attachedRigidbody(), nullptr);
    EXPECT_EQ(world.motionType(heart->body()), MotionType::Static) << "taken out from under it";
}

TEST_F(PhysicsScene, RaycastsReportHitsFarthestFirstThroughMasks) {
    load("ray_targets.json");
    struct Case {
        uint32_t mask;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {kDefaultRaycastMask, {"Big", "Heart", "Near"}},
        {uint32_t(-738197525), {"Heart", "Near"}},  // leaves out layers 2, 4, 26, 27, 29
        {1u << 2, {"Hidden"}},
        {kAllLayers, {"Big", "Heart", "Hidden", "Near"}},
        {0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 100, c.mask), c.names) << "mask " << c.mask;
    EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 12, kAllLayers), (std::vector<std::string>{"Hidden", "Near"}));

    // The default length reaches far; what is behind the origin or off the line is missed.
    EXPECT_EQ(Physics::raycastAll({0, 0, -1000}, {0, 0, 1}).size(), 3u);
    EXPECT_TRUE(Physics::raycastAll({0, 0, 40}, {0, 0, 1}).empty());
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, std::nanf("")));

    // A hit names the collider, the Rigidbody above it and that body's transform.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 12}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Heart");
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.rigidbody->gameObject()->name(), "Animal");
    EXPECT_EQ(hit.transform, object("Animal")->transform());
    EXPECT_NEAR(hit.point.z, 14.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Switching a collider off takes it out of queries at once.
    object("Near")->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(namesAlong({0, 0, 0}, {0, 0, 1}, 100, kDefaultRaycastMask),
              (std::vector<std::string>{"Big", "Heart"}));
}

TEST_F(PhysicsScene, TriggersFireOncePerEntryOnBothObjects) {
    load("bite.json");
    auto& log = TriggerLog::entries();
    Transform* wolf = object("Wolf")->transform();
    auto* bite = object("Wolf/Bite")->getComponent<SphereCollider>();
    run(0.1f);
    EXPECT_TRUE(log.empty());

    // The wolf walks in with its bite on: one entry, reported to the player, to the bite's
    // object and to the wolf that carries the Rigidbody.
    wolf->setPosition({0.6f, 1, -0.5f});
    run(0.2f);
    std::vector<std::string> once{"Bite<-Player", "Wolf<-Player", "Player<-Bite"};
    std::sort(once.begin(), once.end());
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, once);
    log.clear();
    run(0.5f);
    EXPECT_TRUE(log.empty()) << "staying inside is not a new entry";

    // Off and on again while overlapping: a new entry.
    bite->setEnabled(false);
    run(0.1f);
    EXPECT_TRUE(log.empty()) << "a disabled trigger reports nothing";
    bite->setEnabled(true);
    run(0.1f);
    EXPECT_EQ(log.size(), 3u);
    log.clear();

    // Disabled, it passes over the player and back without a word.
    bite->setEnabled(false);
    wolf->setPosition({6, 1, 0});
    run(0.1f);
    wolf->setPosition({0.6f, 1, -0.5f});
    run(0.1f);
    wolf->setPosition({6, 1, 0});
    run(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsScene, ControllerWalksClimbsAStepAndStopsAtAWall) {
    load("steps.json");
    auto* cc = object("Hunter")->getComponent<CharacterController>();
    Transform* t = object("Hunter")->transform();
    cc->move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(t->position().y, 0.0f, 0.03f) << "the transform is the capsule's foot";

    // Walk forward 0.1 m a move with a little gravity: up the 0.25 m step and on to the wall.
    uint32_t flags = 0;
    float topY = 0;
    for (int i = 0; i < 200; ++i) {
        flags = cc->move({0, -0.05f, 0.1f});
        if (t->position().z > 3 && t->position().z < 5) topY = t->position().y;
    }
    EXPECT_NEAR(topY, 0.25f, 0.03f) << "on top of the step";
    EXPECT_NEAR(t->position().y, 0.0f, 0.03f) << "down again beyond it";
    EXPECT_NEAR(t->position().z, 13.5f - 0.4f, 0.05f) << "stopped by the wall";
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_TRUE(cc->isGrounded());

    // A teleport of the transform moves the capsule; rays meet it as the controller.
    t->setPosition({10, 0, 0});
    cc->move({0, -0.1f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({10, 1, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, cc);
}

}  // namespace
}  // namespace hunt
