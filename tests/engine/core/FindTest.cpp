/*
 * Checks how objects and components are looked up: by name or path, by tag, by component type, and
 * from an object towards its parents or children. The tests share the scene in find.json, whose
 * Marker ids identify the component a search returned. Engine-wide searches are expected to skip
 * inactive objects, so the tests reach those through the scene's findByPath instead. Where the
 * order of results is part of the rule it is compared as it stands; elsewhere the results are
 * sorted first.
 */
#include "CoreTestSupport.h"

namespace hunt::test {
namespace {

class Marker : public Component {
    HUNT_COMPONENT(Marker)
public:
    int id = 0;
    // Describing the field lets a scene file give each Marker its own id.
    static void describe(TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};

class FindTest : public EngineTest {
protected:
    // The base fixture comes first, since it prepares the registry, the log and the file loaders.
    // Marker is registered before the scene that uses it is loaded.
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::global().add<Marker>();
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/find.json")) << errors().front();
    }
    // Gives -1 both for a null object and for one without a Marker, which keeps either apart from
    // the default id 0.
    int idOf(const GameObject* o) const {
        const Marker* m = o ? o->getComponent<Marker>() : nullptr;
        return m ? m->id : -1;
    }
};

TEST_F(FindTest, ByNameOrPathFindsActiveObjectsOnly) {
    struct Case {
        const char* query;
        const char* path;  // expected, or null for none
    };
    const Case cases[] = {
        {"Canvas", "Canvas"},
        {"Timer", "Canvas/Hud/Timer"},  // the first active object of that name
        {"Canvas/Hud/Timer", "Canvas/Hud/Timer"},
        {"Canvas/Panel/Timer", "Canvas/Panel/Timer"},
        {"Hud/Timer", nullptr},  // a path starts at a root
        {"Canvas/Nope", nullptr},
        {"Hidden", nullptr},
        {"Canvas/Hidden/Deep", nullptr},
        {"Deep", nullptr},
        {"Asleep/Timer", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        GameObject* o = engine.find(c.query);
        if (c.path) {
            ASSERT_NE(o, nullptr) << c.query;
            EXPECT_EQ(o->path(), c.path) << c.query;
        } else {
            // The path is streamed only when the check fails, which is exactly when the pointer is
            // not null.
            EXPECT_EQ(o, nullptr) << c.query << " found " << o->path();
        }
    }
    // The scene's own path lookup sees inactive objects too.
    ASSERT_NE(engine.activeScene()->findByPath("Canvas/Hidden/Deep"), nullptr);
    EXPECT_EQ(engine.find("Canvas")->transform()->find("Hud/Timer")->gameObject()->path(), "Canvas/Hud/Timer");
}

TEST_F(FindTest, ByTagListsActiveObjectsOnly) {
    std::vector<std::string> paths;
    for (GameObject* o : engine.findGameObjectsWithTag("Enemy")) paths.push_back(o->path());
    // Sorted because this test makes no claim about the order in which tagged objects are listed.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas/Panel/Timer", "Deer"}));
    ASSERT_NE(engine.findWithTag("Clock"), nullptr);
    EXPECT_EQ(engine.findWithTag("Clock")->path(), "Canvas/Hud/Timer");
    EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
    EXPECT_TRUE(engine.findGameObjectsWithTag("Nobody").empty());

    // Waking this one branch brings two more tagged objects into view, so the count goes from 2 to
    // 4.
    engine.activeScene()->findByPath("Canvas/Hidden")->setActive(true);
    EXPECT_EQ(engine.findGameObjectsWithTag("Enemy").size(), 4u);
}

TEST_F(FindTest, ObjectOfTypeSkipsInactiveObjectsAndSeesKeptObjects) {
    Marker* m = engine.findObjectOfType<Marker>();
    ASSERT_NE(m, nullptr);
    std::vector<int> ids;
    for (Marker* x : engine.findObjectsOfType<Marker>()) ids.push_back(x->id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 5}));
    // The scene holds no active Recorder, so the one found further down must be the kept object's.
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);

    GameObject* kept = engine.createObject("Kept");
    kept->addComponent<Recorder>();
    engine.dontDestroyOnLoad(kept);
    EXPECT_NE(engine.findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine.find("Kept"), kept);
}

TEST_F(FindTest, ComponentsInSelfParentsAndChildren) {
    GameObject* canvas = engine.find("Canvas");
    GameObject* hud = engine.find("Canvas/Hud");
    GameObject* timer = engine.find("Canvas/Hud/Timer");
    // engine.find would return null here, because an ancestor of this object is inactive.
    GameObject* deep = engine.activeScene()->findByPath("Canvas/Hidden/Deep");

    EXPECT_EQ(idOf(timer->getComponentInParent<Marker>()->gameObject()), 2) << "self first";
    // Hud has no Marker of its own, as the next check shows, so the search climbs to Canvas and
    // its id 1.
    EXPECT_EQ(hud->getComponentInParent<Marker>()->id, 1) << "then the parents";
    EXPECT_EQ(hud->getComponent<Marker>(), nullptr);
    EXPECT_EQ(engine.find("Deer")->getComponentInParent<Marker>(), nullptr);

    EXPECT_EQ(canvas->getComponentInChildren<Marker>()->id, 1) << "self first";
    EXPECT_EQ(hud->getComponentInChildren<Marker>()->id, 2);
    std::vector<int> ids;
    for (Marker* m : canvas->getComponentsInChildren<Marker>()) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 5})) << "depth first, inactive skipped";
    ids.clear();
    // Passing true adds 3 and 4 at their depth-first places, not at the end. The list is left
    // unsorted to show that.
    for (Marker* m : canvas->getComponentsInChildren<Marker>(true)) ids.push_back(m->id);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    // Without the flag, a search that starts at an inactive object finds nothing, not even on that
    // object.
    EXPECT_EQ(engine.activeScene()->findByPath("Canvas/Hidden")->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(deep->getComponentInChildren<Marker>(true)->id, 4);

    // Through a component, and by type description.
    Marker* timerMarker = timer->getComponent<Marker>();
    EXPECT_EQ(timerMarker->getComponentInParent<Marker>(), timerMarker);
    EXPECT_EQ(timer->getComponent(Marker::staticType()), timerMarker);
    EXPECT_EQ(timerMarker->transform()->parent()->gameObject(), hud);
}

}  // namespace
}  // namespace hunt::test
