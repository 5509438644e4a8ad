/*
 * Checks position, rotation, scale and parenting on a fixed chain of three transforms that is
 * built anew for each test. The fixture sets local values; the tests ask for world values and
 * compare them with results worked out by hand, so changing the fixture's pose shifts many
 * expected numbers. Reparenting is tried in both modes, keeping either the world or the local
 * pose, and the last test ties parenting to the enable and disable calls.
 */
#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

// Root (1,2,3) turned 90 degrees about Y and scaled 2; Mid one unit along Root's X, pitched 90
// degrees down; Leaf one unit along Mid's Z.
class TransformTest : public EngineTest {
protected:
    // Children are attached before a pose is set and the setters are the local ones, so the world
    // poses follow from the three local poses alone. Root's X points to world -Z and its Z to
    // world +X.
    void SetUp() override {
        EngineTest::SetUp();
        root = engine.createObject("Root")->transform();
        mid = engine.createObject("Mid", root)->transform();
        leaf = engine.createObject("Leaf", mid)->transform();
        root->setLocalPosition({1, 2, 3});
        root->setLocalEulerAngles({0, 90, 0});
        root->setLocalScale({2, 2, 2});
        mid->setLocalPosition({1, 0, 0});
        mid->setLocalEulerAngles({90, 0, 0});
        leaf->setLocalPosition({0, 0, 1});
    }
    Transform* root = nullptr;
    Transform* mid = nullptr;
    Transform* leaf = nullptr;
};

TEST_F(TransformTest, WorldPoseThroughThreeLevels) {
    // Mid is one unit along Root's X, doubled by the scale and turned to -Z: (1,2,3) + (0,0,-2) =
    // (1,2,1). Mid's Z points straight down, so Leaf lies another doubled unit below, at (1,0,1).
    EXPECT_TRUE(near(mid->position(), {1, 2, 1}));
    EXPECT_TRUE(near(leaf->position(), {1, 0, 1}));
    EXPECT_TRUE(near(leaf->lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::euler(90, 90, 0)));
    EXPECT_TRUE(near(leaf->forward(), {0, -1, 0}));
    EXPECT_TRUE(near(leaf->up(), {1, 0, 0}));
    EXPECT_TRUE(near(leaf->right(), {0, 0, -1}));
    EXPECT_TRUE(near(root->forward(), {1, 0, 0}));

    // Moving the root carries the children.
    root->setPosition({0, 0, 0});
    EXPECT_TRUE(near(leaf->position(), {0, -2, -2}));
}

// World rotations and scales are kept between asks: every kind of change above a transform shows
// at once.
TEST_F(TransformTest, AWorldRotationAskedBeforeFollowsEveryChangeAboveIt) {
    const Quaternion start = Quaternion::euler(90, 90, 0);
    // This first ask matters: it gives the engine a value to keep, which the later changes must
    // replace.
    ASSERT_TRUE(sameRotation(leaf->rotation(), start));
    root->setLocalEulerAngles({0, 0, 0});  // the grandparent turns
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::euler(90, 0, 0)));
    mid->setLocalRotation(Quaternion::identity());  // the parent turns
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::identity()));
    Transform* other = engine.createObject("Other")->transform();
    other->setLocalEulerAngles({0, 45, 0});
    // Asked once more before the move, so the value kept under the old parent is the one that
    // setParent has to drop.
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::identity()));
    mid->setParent(other, false);  // the parent moves under another
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::euler(0, 45, 0)));
    other->setLocalEulerAngles({0, -45, 0});  // and that one turns
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::euler(0, -45, 0)));
    // World scales are kept the same way.
    EXPECT_TRUE(near(leaf->lossyScale(), {1, 1, 1}));
    other->setLocalScale({3, 3, 3});
    EXPECT_TRUE(near(leaf->lossyScale(), {3, 3, 3}));
    // Root's rotation was cleared above but its scale is still 2, so moving back changes the world
    // scale from 3 to 2.
    mid->setParent(root, false);
    EXPECT_TRUE(near(leaf->lossyScale(), {2, 2, 2}));
}

TEST_F(TransformTest, SettingWorldPoseOfAChildWritesTheMatchingLocalPose) {
    // Mid sits at (1,2,1) with its X, Y and Z along world -Z, +X and -Y, at scale 2, so the offset
    // (4,4,6) becomes the local position (-3,2,-2).
    leaf->setPosition({5, 6, 7});
    leaf->setRotation(Quaternion::euler(10, 20, 30));
    EXPECT_TRUE(near(leaf->position(), {5, 6, 7}));
    EXPECT_TRUE(sameRotation(leaf->rotation(), Quaternion::euler(10, 20, 30)));
    EXPECT_TRUE(near(mid->transformPoint(leaf->localPosition()), {5, 6, 7}));
    EXPECT_TRUE(near(root->position(), {1, 2, 3})) << "the parents do not move";
}

TEST_F(TransformTest, PointConversionRoundTripsWithUnevenScale) {
    // No axis has a zero scale: a flattened axis could not be brought back by the inverse.
    root->setLocalScale({2, 0.5f, 3});
    mid->setLocalScale({1, 4, 0.25f});
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-3, 2.5f, 7}, {100, -40, 0.125f}};
    for (Vector3 p : points) {
        EXPECT_TRUE(near(leaf->inverseTransformPoint(leaf->transformPoint(p)), p, 1e-3f)) << p;
        EXPECT_TRUE(near(leaf->transformPoint(leaf->inverseTransformPoint(p)), p, 1e-3f)) << p;
    }
    EXPECT_TRUE(near(leaf->transformPoint({0, 0, 0}), leaf->position()));
    // One unit along the leaf's own Z is scaled by every level on the way out.
    Vector3 along = leaf->transformPoint({0, 0, 1}) - leaf->position();
    // Mid's 0.25 on Z and Root's 0.5 on Y shrink the unit to (0,-0.125,0), so only the headings
    // are compared, not the lengths. They agree because the fixture uses quarter turns; uneven
    // scale above a slanted child would bend the offset.
    EXPECT_TRUE(near(leaf->transformDirection({0, 0, 1}).normalized(), along.normalized(), 1e-4f));
}

struct ReparentCase {
    const char* name;
    bool keepWorld;
};

class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(ReparentTest, KeepsTheWorldOrTheLocalPose) {
    Transform* other = engine.createObject("Other")->transform();
    other->setPosition({-4, 0, 9});
    other->setEulerAngles({0, -30, 45});
    // An even scale, so the leaf's world scale of 2 can be kept exactly, by a local scale of 2 /
    // 0.5 = 4.
    other->setLocalScale({0.5f, 0.5f, 0.5f});

    const Vector3 worldPos = leaf->position();
    const Quaternion worldRot = leaf->rotation();
    const Vector3 worldScale = leaf->lossyScale();
    const Vector3 localPos = leaf->localPosition();
    const Quaternion localRot = leaf->localRotation();
    const Vector3 localScale = leaf->localScale();

    leaf->setParent(other, GetParam().keepWorld);
    ASSERT_EQ(leaf->parent(), other);
    EXPECT_EQ(other->childCount(), 1);
    EXPECT_EQ(mid->childCount(), 0);
    if (GetParam().keepWorld) {
        EXPECT_TRUE(near(leaf->position(), worldPos, 1e-3f));
        EXPECT_TRUE(sameRotation(leaf->rotation(), worldRot));
        EXPECT_TRUE(near(leaf->lossyScale(), worldScale, 1e-3f));
    } else {
        EXPECT_TRUE(near(leaf->localPosition(), localPos));
        EXPECT_TRUE(sameRotation(leaf->localRotation(), localRot));
        EXPECT_TRUE(near(leaf->localScale(), localScale));
        // With the local pose kept, the leaf jumps to wherever the new parent's space puts that
        // pose.
        EXPECT_TRUE(near(leaf->position(), other->transformPoint(localPos)));
    }

    // To the root and back.
    leaf->setParent(nullptr, GetParam().keepWorld);
    EXPECT_EQ(leaf->parent(), nullptr);
    EXPECT_EQ(leaf->root(), leaf);
    if (GetParam().keepWorld) {
        EXPECT_TRUE(near(leaf->position(), worldPos, 1e-3f));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReparentTest,
                         ::testing::Values(ReparentCase{"KeepWorld", true}, ReparentCase{"KeepLocal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTest, ReparentingThatWouldMakeACycleIsRefused) {
    const Vector3 before = root->position();
    // Leaf is two levels below Root, Mid one, and the last two calls name the object itself. A
    // cycle would leave a walk up the parents without an end.
    root->setParent(leaf);
    root->setParent(mid);
    root->setParent(root);
    mid->setParent(mid);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(mid->parent(), root);
    EXPECT_EQ(leaf->parent(), mid);
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(leaf->root(), root);
    EXPECT_TRUE(near(root->position(), before));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetAndKeepsUpright) {
    struct Case {
        Vector3 target;
        Vector3 forward;
    };
    // Root stands at (1,2,3), so the targets differ from it by (0,0,7), (3,0,0), (0,0,-4) and
    // (1,1,1); only the heading counts, not the distance.
    const Case cases[] = {{{1, 2, 10}, {0, 0, 1}}, {{4, 2, 3}, {1, 0, 0}}, {{1, 2, -1}, {0, 0, -1}},
                          {{2, 3, 4}, Vector3(1, 1, 1).normalized()}};
    for (const Case& c : cases) {
        root->lookAt(c.target);
        EXPECT_TRUE(near(root->forward(), c.forward)) << c.target;
        EXPECT_NEAR(root->right().y, 0, 1e-5f) << "no roll";
        EXPECT_GT(root->up().y, 0);
    }
    // A child under turned parents still looks at the world point.
    const Vector3 target{10, 0, 1};
    leaf->lookAt(target);
    EXPECT_TRUE(near(leaf->forward(), (target - leaf->position()).normalized()));
    // Looking at its own position changes nothing.
    const Quaternion before = leaf->rotation();
    // The direction to look along is zero here and names no facing, so the rotation has to stay.
    leaf->lookAt(leaf->position());
    EXPECT_TRUE(sameRotation(leaf->rotation(), before));
}

TEST_F(TransformTest, RotateInOwnSpaceOrWorldSpace) {
    // Root faces +X. Pitching in its own space turns about its right (-Z) axis: it faces down.
    // Turning about world X leaves its facing alone and rolls its up towards +Z.
    struct Case {
        Space space;
        Vector3 forward;
        Vector3 up;
    };
    const Case cases[] = {{Space::Self, {0, -1, 0}, {1, 0, 0}}, {Space::World, {1, 0, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        // Reset before each form, because rotate adds to the present rotation.
        root->setRotation(Quaternion::euler(0, 90, 0));
        root->rotate(Vector3{90, 0, 0}, c.space);
        EXPECT_TRUE(near(root->forward(), c.forward)) << static_cast<int>(c.space);
        EXPECT_TRUE(near(root->up(), c.up)) << static_cast<int>(c.space);

        root->setRotation(Quaternion::euler(0, 90, 0));
        // The same quarter turn given as an axis and an angle. The axis (1,0,0) is read in the
        // chosen space, so for Self it means Root's own right, world -Z.
        root->rotate(Vector3::right(), 90, c.space);
        EXPECT_TRUE(near(root->forward(), c.forward)) << "axis form " << static_cast<int>(c.space);
    }
    // Under turned parents: own space is the child's own axes, world space the world's.
    root->setRotation(Quaternion::euler(0, 90, 0));
    // Taken before the roll, which turns the right axis too: up ends where -right was, at (0,0,1).
    const Vector3 right = leaf->right();
    leaf->rotate(Vector3{0, 0, 90}, Space::Self);  // roll about its own forward
    EXPECT_TRUE(near(leaf->forward(), {0, -1, 0}));
    EXPECT_TRUE(near(leaf->up(), -right));
    leaf->rotate(Vector3{0, 90, 0}, Space::World);
    EXPECT_TRUE(near(leaf->forward(), {0, -1, 0})) << "turning about world up keeps a downward facing";
}

TEST_F(TransformTest, TranslateInOwnSpaceOrWorldSpace) {
    root->translate({0, 0, 1}, Space::Self);
    EXPECT_TRUE(near(root->position(), {2, 2, 3}));
    root->translate({0, 0, 1}, Space::World);
    EXPECT_TRUE(near(root->position(), {2, 2, 4}));
    // The two moves carried Leaf from (1,0,1) to (2,0,2). Its own step is one world unit, down to
    // (2,-1,2): translate does not apply the doubled scale.
    leaf->translate({0, 0, 1});  // along its own forward, which points down
    EXPECT_TRUE(near(leaf->position(), {2, -1, 2}));
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesAndBack) {
    Recorder* rec = makeRecorder("Mover");
    GameObject* hidden = engine.createObject("Hidden");
    hidden->setActive(false);
    // Lets Mover go through its creation calls and first update before the journal is cleared, so
    // that only the effects of the move are recorded.
    frames(1);
    journal().clear();

    rec->transform()->setParent(hidden->transform());
    EXPECT_FALSE(rec->gameObject()->activeInHierarchy());
    frames(2);
    EXPECT_EQ(callsOf("Mover"), (std::vector<std::string>{"onDisable"}))
        << "an object that left the active hierarchy gets no more updates";

    journal().clear();
    rec->transform()->setParent(nullptr);
    frames(1);
    ASSERT_FALSE(callsOf("Mover").empty());
    EXPECT_EQ(callsOf("Mover").front(), "onEnable");
    EXPECT_EQ(countOf("Mover.update"), 1);
}

}  // namespace
}  // namespace hunt::test
