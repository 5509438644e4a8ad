/*
 * Drives the console with text lines and parses the JSON answers, which carry either `value` or
 * `error`. A probe component in the fixture scene offers fields of several kinds and operations
 * taking a number, a text and an object, while a plain int serves as a registered static. The
 * tests check that reads see the scene's data, that writes land, that refused lines change
 * nothing, and that stepping moves the clock.
 */
#include <gtest/gtest.h>

#include "app/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Statics.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/FileLoaders.h"

using namespace hunt;
using json = nlohmann::json;

namespace {

// A nested record, so that a path can pass through one field into another, as in record.name.
struct ProbeRecord {
    HUNT_RECORD(ProbeRecord)
    int total = 0;
    std::string name;
    static void describe(TypeBuilder<ProbeRecord>& t) {
        t.field("total", &ProbeRecord::total).field("name", &ProbeRecord::name);
    }
};

// The target of most console lines here. Add and Say leave their argument in `added` and `said`,
// so a test can call an operation and then read its effect back with `get`.
class ConsoleProbe : public Component {
    HUNT_COMPONENT(ConsoleProbe)
public:
    int count = 0;
    float speed = 0;
    std::string label;
    std::vector<int> list;
    Ref<GameObject> target;
    ProbeRecord record;
    int added = 0;
    std::string said;
    void Add(int n) { added += n; }
    void Say(std::string s) { said = s; }
    // Needs a live object: the `Hide null` row below expects the console to refuse null before the
    // call is made.
    void Hide(GameObject* o) { o->setActive(false); }
    static void describe(TypeBuilder<ConsoleProbe>& t) {
        t.field("count", &ConsoleProbe::count)
            .field("speed", &ConsoleProbe::speed)
            .field("label", &ConsoleProbe::label)
            .field("list", &ConsoleProbe::list)
            .field("target", &ConsoleProbe::target)
            .field("record", &ConsoleProbe::record)
            .field("added", &ConsoleProbe::added)
            .field("said", &ConsoleProbe::said)
            .op("Add", &ConsoleProbe::Add)
            .op("Say", &ConsoleProbe::Say)
            .op("Hide", &ConsoleProbe::Hide);
    }
};

// Registered by address as ProbeStatics.level, so a write made through the console can be checked
// directly in memory.
int g_level = 0;

class ConsoleTest : public ::testing::Test {
protected:
    // The order matters: the scene file holds a ConsoleProbe on Canvas/Hud/Timer, so the type and
    // the file loaders must be in place before the scene loads.
    void SetUp() override {
        TypeRegistry::global().add<ConsoleProbe>();
        Statics::global().add("ProbeStatics", "level", &g_level);
        installFileLoaders(engine);
        ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/console.json"));
    }
    // The table of statics outlives the fixture, so the entry is dropped after each test and added
    // afresh by the next SetUp.
    void TearDown() override { Statics::global().reset(); }
    // Goes through the text form of the answer, so output that is not valid JSON throws and fails
    // the test.
    json run(const std::string& line) { return json::parse(console.execute(line)); }

    Engine engine;
    Console console{engine};
};

TEST_F(ConsoleTest, ReadsAndWritesDeclaredFields) {
    // The rows run in order on one scene: list[0] is set to 9 before the whole list is read as [9,
    // 2, 3]. The object is addressed by path, type:, name: or tag:, and an object reference reads
    // as its path. Speeds are floats compared with doubles such as 0.15, so they must be printed
    // in short decimal form.
    struct Case {
        const char* line;
        json value;
    } cases[] = {
        {"get Canvas/Hud/Timer#ConsoleProbe.count", 3},
        {"get Canvas/Hud/Timer#ConsoleProbe.speed", 0.15},
        {"set Canvas/Hud/Timer#ConsoleProbe.speed 0.35", 0.35},
        {"get Canvas/Hud/Timer#ConsoleProbe.list[2]", 3},
        {"set Canvas/Hud/Timer#ConsoleProbe.list[0] 9", 9},
        {"get Canvas/Hud/Timer#ConsoleProbe.list", json::array({9, 2, 3})},
        {"get Canvas/Hud/Timer#ConsoleProbe.record.name", "first"},
        {"get Canvas/Hud/Timer#ConsoleProbe.target", "Canvas/Hud"},
        {"set Canvas/Hud/Timer#ConsoleProbe.target Canvas", "Canvas"},
        {"set Canvas/Hud/Timer#ConsoleProbe.label \"two words\"", "two words"},
        {"get type:ConsoleProbe.name", "Timer"},
        {"get name:Timer#ConsoleProbe.enabled", true},
        {"get tag:UI.path", "Canvas"},
        {"active Hidden", false},
        {"static set ProbeStatics.level 7", 7},
        {"static get ProbeStatics.level", 7},
    };
    for (const Case& c : cases) {
        json answer = run(c.line);
        // Compares the whole answer, so an extra key beside `value` fails as well.
        EXPECT_EQ(answer, json({{"value", c.value}})) << c.line;
    }
    EXPECT_EQ(g_level, 7);
}

TEST_F(ConsoleTest, CallsOperationsWithTheirArgumentKinds) {
    // An operation that returns nothing answers a null value, not an error. The argument text is
    // read by the parameter's kind: 4 as a number, hello as bare text, and Canvas/Hud as the path
    // of an object.
    EXPECT_EQ(run("call Canvas/Hud/Timer#ConsoleProbe.Add 4"), json({{"value", nullptr}}));
    EXPECT_EQ(run("call Canvas/Hud/Timer#ConsoleProbe.Say hello"), json({{"value", nullptr}}));
    EXPECT_EQ(run("call Canvas/Hud/Timer#ConsoleProbe.Hide Canvas/Hud"), json({{"value", nullptr}}));
    auto* probe = engine.findObjectOfType<ConsoleProbe>();
    ASSERT_EQ(probe, nullptr) << "Timer sits under Hud, which is now inactive";
    // A full path still reaches the probe under its inactive parent, although the search by type
    // above skips it.
    EXPECT_EQ(run("get Canvas/Hud/Timer#ConsoleProbe.added"), json({{"value", 4}}));
    EXPECT_EQ(run("get Canvas/Hud/Timer#ConsoleProbe.said"), json({{"value", "hello"}}));
    EXPECT_EQ(run("get Canvas/Hud.active"), json({{"value", false}}));
}

TEST_F(ConsoleTest, BadInputAnswersAnErrorAndTheConsoleGoesOn) {
    // Besides bad grammar and unknown names, these rows try values that do not fit: 10000000000 is
    // above the 32-bit limit of 2147483647, and 1e39 is above the largest float, about 3.4e38. The
    // list row fails only at its third element, which the check for half-written values below
    // relies on.
    const char* bad[] = {
        "",
        "nonsense",
        "get Nowhere.position",
        "get Canvas/Hud/Timer#NoSuchType.count",
        "get Canvas/Hud/Timer#ConsoleProbe.nofield",
        "get Canvas/Hud/Timer#ConsoleProbe.list[7]",
        "set Canvas/Hud/Timer#ConsoleProbe.count \"three\"",
        "set Canvas/Hud/Timer#ConsoleProbe.target Nowhere",
        "call Canvas/Hud/Timer#ConsoleProbe.Add notanumber",
        "call Canvas/Hud/Timer#ConsoleProbe.Missing",
        "step -1",
        "step 2 abc",
        "static get Nope.level",
        "load no-such-scene",
        "get \"unclosed",
        "get Canvas/.name",
        "call Canvas/Hud/Timer#ConsoleProbe.Add",
        "call Canvas/Hud/Timer#ConsoleProbe.Add 10000000000",
        "call Canvas/Hud/Timer#ConsoleProbe.Hide null",
        "call Canvas/Hud/Timer#ConsoleProbe.Say [[[[1]]]]",
        "set Canvas/Hud/Timer#ConsoleProbe.list [5, 6, \"x\"]",
        "set Canvas/Hud/Timer.layer 99",
        "set Canvas/Hud/Timer.layer -1",
        "set Canvas/Hud/Timer.position [0, 1e39, 0]",
        "set Canvas/Hud/Timer.localScale [1, 1, -1e300]",
    };
    for (const char* line : bad) {
        json answer = run(line);
        // An answer must be one or the other: an error with a value beside it is also a failure.
        EXPECT_TRUE(answer.contains("error")) << line << " -> " << answer.dump();
        EXPECT_FALSE(answer.contains("value")) << line;
    }
    // The same console still answers after all the errors, and the refused text "three" left the
    // count at its loaded value.
    EXPECT_EQ(run("get Canvas/Hud/Timer#ConsoleProbe.count"), json({{"value", 3}}));
    // A refused value leaves the field as it was, not half-written.
    EXPECT_EQ(run("get Canvas/Hud/Timer#ConsoleProbe.list"), json({{"value", json::array({1, 2, 3})}}));
    // Still zero, so none of the refused Add lines reached the operation.
    EXPECT_EQ(run("get Canvas/Hud/Timer#ConsoleProbe.added"), json({{"value", 0}}));
    EXPECT_EQ(run("get Canvas/Hud/Timer.layer"), json({{"value", 0}}));
    EXPECT_EQ(run("get Canvas/Hud/Timer.position"), json({{"value", json::array({0, 0, 0})}}));
}

TEST_F(ConsoleTest, ErrorTextsKeepEverythingAfterANulByte) {
    // The explicit length matters: built from the literal alone, the string would end at the NUL
    // byte and the test would check nothing.
    const std::string line = std::string("get Canvas/Hud/Ti\0mer.name", 27);
    json answer = run(line);
    ASSERT_TRUE(answer.contains("error"));
    const std::string text = answer["error"].get<std::string>();
    EXPECT_NE(text.find(std::string("Ti\0mer", 6)), std::string::npos) << answer.dump();
    EXPECT_NE(console.execute(line).find("Ti\\u0000mer"), std::string::npos) << console.execute(line);
}

TEST_F(ConsoleTest, StepAdvancesTimeAndTimeReportsIt) {
    // The answer is the number of frames run. Four frames of 0.25 s bring the clock to 1.0 s, and
    // a frame count of 4 shows that loading the scene ran none.
    EXPECT_EQ(run("step 4 0.25"), json({{"value", 4}}));
    json t = run("time")["value"];
    EXPECT_FLOAT_EQ(t["time"].get<float>(), 1.0f);
    EXPECT_EQ(t["frame"], 4);
    EXPECT_EQ(t["timeScale"], 1.0);
}

}  // namespace
