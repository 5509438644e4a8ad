/*
 * Checks that copying a template gives a live, independent hierarchy whose inner references point
 * into the copy. The fixture loads one template from the test data; the tests make copies through
 * instantiate or a scene file, then read the call journal and the links of a component that refers
 * to itself, to its child and to something outside. The component type has to be registered before
 * the template is read, and the template itself is expected to stay idle throughout.
 */
#include "engine/core/AssetRegistry.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/data/Prefab.h"

namespace hunt::test {
namespace {

// Holds references into its own hierarchy and one out of it.
class Linker : public Component {
    HUNT_COMPONENT(Linker)
public:
    Ref<GameObject> self;
    Ref<GameObject> head;
    Ref<Recorder> headRecorder;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> parts;
    // Copying and loading work from the fields declared here, so a member left out would keep its
    // default in a copy.
    static void describe(TypeBuilder<Linker>& t) {
        t.field("self", &Linker::self).field("head", &Linker::head).field("headRecorder", &Linker::headRecorder);
        t.field("outside", &Linker::outside).field("parts", &Linker::parts);
    }
};

class PrefabTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Registered first, since the template's root carries a Linker and the load below has to
        // know the type.
        TypeRegistry::global().add<Linker>();
        engine.assets().setDataFolder(HUNT_TEST_FIXTURES);
        std::string why;
        prefab = engine.assets().get<Prefab>("Deer", &why);
        ASSERT_NE(prefab, nullptr) << why;
        ASSERT_NE(prefab->root(), nullptr);
    }
    // Looks up the child inside the given object, so a link still pointing at the source of the
    // copy fails, although the object there looks the same.
    void expectLinksInside(GameObject* copy) {
        auto* l = copy->getComponent<Linker>();
        ASSERT_NE(l, nullptr);
        GameObject* head = copy->transform()->find("Head")->gameObject();
        EXPECT_EQ(l->self.get(), copy);
        EXPECT_EQ(l->head.get(), head);
        EXPECT_EQ(l->headRecorder.get(), head->getComponent<Recorder>());
        ASSERT_EQ(l->parts.size(), 2u);
        EXPECT_EQ(l->parts[0].get(), head);
        EXPECT_EQ(l->parts[1].get(), copy);
    }
    Prefab* prefab = nullptr;
};

TEST_F(PrefabTest, CopiesRunAtOnceAndTheTemplateNever) {
    frames(2);
    EXPECT_TRUE(journal().empty()) << "a template's objects never run";

    GameObject* copy = engine.instantiate(*prefab->root());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Deer(Clone)");
    EXPECT_EQ(copy->scene(), engine.activeScene());
    EXPECT_TRUE(copy->activeInHierarchy());
    // Awake runs through the whole hierarchy, parent first, before the first onEnable; start is
    // left for the next frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Deer(Clone).awake", "Head.awake", "Deer(Clone).onEnable",
                                                   "Head.onEnable"}))
        << "creation calls ran inside instantiate";
    engine.frame(0.02f);
    EXPECT_EQ(countOf("Deer(Clone).start"), 1);
    EXPECT_EQ(countOf("Deer.awake"), 0);
    EXPECT_FALSE(prefab->root()->getComponent<Recorder>()->engineState().awoken);

    // Declared fields are copied, the object's own data too.
    EXPECT_EQ(copy->getComponent<Recorder>()->counter, 5);
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 8);
    // The template carries the tag as well, so a count of one shows that searches pass it by.
    EXPECT_EQ(engine.findGameObjectsWithTag("Enemy").size(), 1u);
    expectLinksInside(copy);
}

TEST_F(PrefabTest, ReferencesOutsideTheCopyAreKept) {
    GameObject* hunter = engine.createObject("Hunter");
    // Hunter lies outside the template's hierarchy and has no counterpart in a copy, so both
    // copies share this one object.
    prefab->root()->getComponent<Linker>()->outside = hunter;
    GameObject* a = engine.instantiate(*prefab->root());
    GameObject* b = engine.instantiate(*prefab->root());
    EXPECT_EQ(a->getComponent<Linker>()->outside.get(), hunter);
    EXPECT_EQ(b->getComponent<Linker>()->outside.get(), hunter);
    expectLinksInside(a);
    expectLinksInside(b);

    // Copies are independent of each other and of the template.
    a->getComponent<Recorder>()->counter = 9;
    EXPECT_EQ(b->getComponent<Recorder>()->counter, 5);
    EXPECT_EQ(prefab->root()->getComponent<Recorder>()->counter, 5);
    engine.destroy(a);
    // The destruction takes effect in this frame; afterwards the template still has its own Head
    // and the other copy its links.
    engine.frame(0.02f);
    EXPECT_NE(prefab->root()->transform()->find("Head"), nullptr);
    expectLinksInside(b);

    // A copy of a copy points into itself as well.
    GameObject* c = engine.instantiate(*b);
    EXPECT_EQ(c->name(), "Deer(Clone)(Clone)");
    expectLinksInside(c);
}

TEST_F(PrefabTest, PlacedAtAPoseWithOrWithoutAParent) {
    const Vector3 pos{10, 0, -5};
    const Quaternion rot = Quaternion::euler(0, 90, 0);
    Transform* parent = engine.createObject("Parent")->transform();
    parent->setPosition({1, 2, 3});
    parent->setEulerAngles({0, 45, 0});
    parent->setLocalScale({2, 2, 2});

    // The cast gives the list one element type; with a bare nullptr it could not be deduced.
    for (Transform* p : {static_cast<Transform*>(nullptr), parent}) {
        // The pose is in world space even under the turned, doubled parent, so both copies stand
        // at (10,0,-5).
        GameObject* copy = engine.instantiate(*prefab->root(), pos, rot, p);
        EXPECT_EQ(copy->transform()->parent(), p);
        EXPECT_TRUE(near(copy->transform()->position(), pos));
        EXPECT_TRUE(sameRotation(copy->transform()->rotation(), rot));
        // Head sits at (0,1,0.5) in the copy. Turned 90 degrees about Y that is (0.5,1,0), which
        // puts it at (10.5,1,-5) at scale 1, and twice as far out, at (11,2,-5), at scale 2.
        EXPECT_TRUE(near(copy->transform()->find("Head")->position(),
                         pos + rot * Vector3::scale(copy->transform()->lossyScale(), {0, 1, 0.5f})));
    }

    // Without a pose: the template's local pose under the parent.
    GameObject* local = engine.instantiate(*prefab->root(), parent);
    EXPECT_EQ(local->transform()->parent(), parent);
    EXPECT_TRUE(near(local->transform()->localPosition(), {0, 0, 0}));
    EXPECT_TRUE(near(local->transform()->position(), parent->position()));
    // Two placed copies and the unposed one, under the same name.
    EXPECT_EQ(countOf("Deer(Clone).awake"), 3);
}

TEST_F(PrefabTest, TemplateEntriesOfASceneFileAreCopies) {
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/herd.json"));
    GameObject* deer = engine.find("Field/Deer1");
    ASSERT_NE(deer, nullptr);
    EXPECT_TRUE(near(deer->transform()->position(), {3, 0, 7}));
    // Head's 0.5 forward shows as -0.5 in Z: the turn of the placed deer reaches the children of
    // the copy.
    EXPECT_TRUE(near(deer->transform()->find("Head")->position(), {3, 1, 6.5f}));
    EXPECT_EQ(countOf("Deer1.awake"), 1);
    expectLinksInside(deer);
    EXPECT_NE(deer, prefab->root());
}

TEST_F(PrefabTest, CopyOfAnInactiveSceneObjectStaysInactiveUntilActivated) {
    Recorder* proto = makeRecorder("Proto");
    proto->counter = 11;
    proto->gameObject()->setActive(false);
    // Drops the calls that Proto made on its own account, so the checks see only what the copy
    // causes.
    journal().clear();

    GameObject* copy = engine.instantiate(*proto->gameObject());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(journal().empty()) << "no creation call while inactive";
    copy->setActive(true);
    EXPECT_EQ(callsOf("Proto(Clone)"), (std::vector<std::string>{"awake", "onEnable"}));
    EXPECT_EQ(copy->getComponent<Recorder>()->counter, 11);
    EXPECT_TRUE(callsOf("Proto").empty());

    // Active itself under an inactive parent: the copy is a root of its own and runs.
    GameObject* shelf = engine.createObject("Shelf");
    Recorder* held = makeRecorder("Held", shelf->transform());
    shelf->setActive(false);
    journal().clear();
    GameObject* freed = engine.instantiate(*held->gameObject());
    EXPECT_TRUE(freed->activeInHierarchy());
    EXPECT_EQ(callsOf("Held(Clone)"), (std::vector<std::string>{"awake", "onEnable"}));
}

TEST_F(PrefabTest, MissingOrBadTemplatesAreReported) {
    std::string why;
    EXPECT_EQ(engine.assets().get<Prefab>("NoSuchTemplate", &why), nullptr);
    EXPECT_NE(why.find("NoSuchTemplate"), std::string::npos) << why;
    EXPECT_EQ(engine.assets().get<Prefab>("Deer"), prefab) << "loaded once, then found by name";
}

TEST(TemplateNames, ThatWouldLeaveTheTemplateFolderAreRefused) {
    // No data folder is set here: the names have to be refused for their form, not because a file
    // is missing.
    Engine engine;
    installFileLoaders(engine);
    for (const char* name : {"../x", "a/b", ".hidden", "", "..\\x"}) {
        std::string why;
        EXPECT_EQ(engine.assets().find("Prefab", name, &why), nullptr) << name;
        EXPECT_NE(why.find("not a template name"), std::string::npos) << name << ": " << why;
    }
}

}  // namespace
}  // namespace hunt::test
