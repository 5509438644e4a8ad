/*
 * Checks the scene file loader from both ends: good files must fill fields of many kinds, write
 * back and reload to the same values, and bad ones must be refused with a message that says where
 * the fault is. One component carries the field kinds and declares them by name; the fixture
 * registers it and two named assets before a text is parsed. Loads go either through the parser,
 * giving a scene that is not running or an error, or through the engine's scenes, where a refused
 * file leaves the running scene in place.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Asset.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/core/FieldCodec.h"
#include "engine/data/SceneFile.h"

namespace hunt::test::files {

enum class Mood { Calm, Alert, Fleeing };

class TestMaterial : public Asset {
    HUNT_ASSET("TestMaterial")
};

class Tag : public Component {
    HUNT_COMPONENT(Tag)
public:
    std::string note;
    static void describe(TypeBuilder<Tag>& t) { t.field("note", &Tag::note); }
};

// Holds a reference two lists deep, so resolving object paths has to reach into
// levels[i].objectives[j].where.
struct Objective {
    HUNT_RECORD(Objective)
    int count = 0;
    std::string label;
    Ref<GameObject> where;
    static void describe(TypeBuilder<Objective>& t) {
        t.field("count", &Objective::count).field("label", &Objective::label).field("where", &Objective::where);
    }
};

struct Level {
    HUNT_RECORD(Level)
    float time = 0;
    std::vector<Objective> objectives;
    static void describe(TypeBuilder<Level>& t) {
        t.field("time", &Level::time).field("objectives", &Level::objectives);
    }
};

// One field of every kind a scene file can carry.
class Everything : public Component {
    HUNT_COMPONENT(Everything)
public:
    int i = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string s;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Color c;
    Rect r;
    Mood mood = Mood::Calm;
    Ref<GameObject> obj;
    Ref<Tag> comp;
    Ref<Component> anyComp;
    Ref<TestMaterial> mat;
    std::vector<int> ints;
    std::vector<std::string> texts;
    std::vector<Vector3> points;
    std::vector<Ref<GameObject>> objs;
    std::vector<Ref<TestMaterial>> mats;
    std::vector<Mood> moods;
    Level level;
    std::vector<Level> levels;

    // The names given here are the keys in the file and in fieldsOf; a member without an entry is
    // neither read nor written.
    static void describe(TypeBuilder<Everything>& t) {
        t.field("i", &Everything::i).field("f", &Everything::f).field("d", &Everything::d);
        t.field("b", &Everything::b).field("s", &Everything::s).field("v2", &Everything::v2);
        t.field("v3", &Everything::v3).field("q", &Everything::q).field("c", &Everything::c);
        t.field("r", &Everything::r).field("mood", &Everything::mood).field("obj", &Everything::obj);
        t.field("comp", &Everything::comp).field("anyComp", &Everything::anyComp);
        t.field("mat", &Everything::mat).field("ints", &Everything::ints).field("texts", &Everything::texts);
        t.field("points", &Everything::points).field("objs", &Everything::objs);
        t.field("mats", &Everything::mats).field("moods", &Everything::moods);
        t.field("level", &Everything::level).field("levels", &Everything::levels);
    }
};

}  // namespace hunt::test::files

// Stands at global scope with the full name, hence the namespace closed before it and opened again
// after. The names follow the order of the enumerators, and the error for a bad mood lists them.
HUNT_ENUM_NAMES(hunt::test::files::Mood, "Calm", "Alert", "Fleeing");

namespace hunt::test::files {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every declared field of a component as the codec writes it.
json fieldsOf(Component* c) {
    // Starts as an object, so a component without fields gives {} and not null.
    json out = json::object();
    for (const FieldInfo& f : c->typeInfo()->fields) out[f.name] = FieldCodec::write(*f.type, f.address(c));
    return out;
}

class SceneFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TypeRegistry::global().add<Tag>();
        TypeRegistry::global().add<Everything>();
        // Assets are found by name, so these two must be in the registry before a file that names
        // Steel or Wood is parsed.
        for (const char* name : {"Steel", "Wood"}) {
            auto m = std::make_unique<TestMaterial>();
            m->setName(name);
            engine.assets().add(std::move(m));
        }
        engine.assets().setDataFolder(HUNT_TEST_FIXTURES);
    }

    SceneLoadResult parse(const std::string& text) { return SceneFile::parse(text, "inline.json", "inline"); }
};

TEST_F(SceneFileTest, EveryFieldKindLoads) {
    SceneLoadResult r = SceneFile::load(HUNT_TEST_FIXTURES "/everything.json", "everything");
    ASSERT_TRUE(r.scene) << r.error;
    // Loading only builds the objects; the scene is not running, so the values read here are as
    // the loader left them.
    EXPECT_FALSE(r.scene->running());
    GameObject* holder = r.scene->findByPath("Holder");
    GameObject* target = r.scene->findByPath("Target");
    GameObject* child = r.scene->findByPath("Target/Child");
    ASSERT_TRUE(holder && target && child);
    EXPECT_EQ(holder->tag(), "Keeper");
    EXPECT_EQ(holder->layer(), 9);
    EXPECT_TRUE(near(holder->transform()->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(holder->transform()->localRotation(), Quaternion::euler(0, 90, 0)));
    EXPECT_TRUE(near(holder->transform()->localScale(), {2, 2, 2}));

    auto* e = holder->getComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->i, -42);
    EXPECT_FLOAT_EQ(e->f, 0.15f);
    EXPECT_DOUBLE_EQ(e->d, 0.1);
    EXPECT_TRUE(e->b);
    // The bytes c3 a9 are one UTF-8 letter; the quotes and the line break have to arrive as real
    // characters, not as escapes.
    EXPECT_EQ(e->s, "Caf\xc3\xa9 \"quoted\"\nline");
    EXPECT_FLOAT_EQ(e->v2.x, 1.5f);
    EXPECT_FLOAT_EQ(e->v2.y, -2.f);
    EXPECT_TRUE(near(e->v3, {1, 2, 3}));
    EXPECT_TRUE(sameRotation(e->q, Quaternion::euler(30, 90, 0)));
    EXPECT_FLOAT_EQ(e->c.r, 1.f);
    EXPECT_FLOAT_EQ(e->c.g, 128 / 255.f);
    EXPECT_FLOAT_EQ(e->c.b, 0.f);
    EXPECT_FLOAT_EQ(e->c.a, 1.f);
    EXPECT_FLOAT_EQ(e->r.width, 1280.f);
    EXPECT_FLOAT_EQ(e->r.height, 720.f);
    EXPECT_EQ(e->mood, Mood::Alert);
    EXPECT_EQ(e->obj.get(), target);
    EXPECT_EQ(e->comp.get(), target->getComponent<Tag>());
    EXPECT_EQ(e->anyComp.get(), child->getComponent<Tag>());
    ASSERT_TRUE(e->mat);
    EXPECT_EQ(e->mat->name(), "Steel");
    EXPECT_EQ(e->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e->texts, (std::vector<std::string>{"a", ""}));
    ASSERT_EQ(e->points.size(), 2u);
    EXPECT_TRUE(near(e->points[1], {1, 1, 1}));
    ASSERT_EQ(e->objs.size(), 3u);
    EXPECT_EQ(e->objs[0].get(), target);
    EXPECT_EQ(e->objs[1].get(), child);
    // A null entry keeps its place in the list as an empty reference.
    EXPECT_FALSE(e->objs[2]);
    ASSERT_EQ(e->mats.size(), 2u);
    EXPECT_EQ(e->mats[1]->name(), "Wood");
    EXPECT_EQ(e->moods, (std::vector<Mood>{Mood::Fleeing, Mood::Calm}));
    EXPECT_FLOAT_EQ(e->level.time, 90.5f);
    ASSERT_EQ(e->level.objectives.size(), 1u);
    EXPECT_EQ(e->level.objectives[0].count, 3);
    EXPECT_EQ(e->level.objectives[0].label, "Deer");
    EXPECT_EQ(e->level.objectives[0].where.get(), target);
    ASSERT_EQ(e->levels.size(), 2u);
    EXPECT_TRUE(e->levels[0].objectives.empty());
    ASSERT_EQ(e->levels[1].objectives.size(), 1u);
    EXPECT_EQ(e->levels[1].objectives[0].label, "Boar");
    EXPECT_FALSE(e->levels[1].objectives[0].where);
}

TEST_F(SceneFileTest, FieldsWriteBackInTheFileFormAndRoundTrip) {
    const std::string text = readFile(HUNT_TEST_FIXTURES "/everything.json");
    SceneLoadResult first = parse(text);
    ASSERT_TRUE(first.scene) << first.error;
    json written = fieldsOf(first.scene->findByPath("Holder")->getComponent<Everything>());

    // The written forms a person reads in the console.
    EXPECT_EQ(written["f"], json(0.15));
    EXPECT_EQ(written["d"], json(0.1));
    EXPECT_EQ(written["mood"], json("Alert"));
    EXPECT_EQ(written["obj"], json("Target"));
    EXPECT_EQ(written["comp"], json("Target#Tag"));
    EXPECT_EQ(written["anyComp"], json("Target/Child#Tag"));
    EXPECT_EQ(written["mat"], json("Steel"));
    EXPECT_EQ(written["objs"], json::parse(R"(["Target", "Target/Child", null])"));
    EXPECT_EQ(written["moods"], json::parse(R"(["Fleeing", "Calm"])"));
    EXPECT_EQ(written["level"]["objectives"][0]["where"], json("Target"));
    EXPECT_EQ(written["c"].size(), 4u);

    // Written values read back to the same values.
    json doc = json::parse(text);
    // Relies on Holder being the first object of the file and Everything its first component.
    json& comp = doc["objects"][0]["components"][0];
    // Overwrites only the declared fields, so the entry's type key, which fieldsOf does not give,
    // stays in place.
    for (auto it = written.begin(); it != written.end(); ++it) comp[it.key()] = it.value();
    SceneLoadResult second = parse(doc.dump());
    ASSERT_TRUE(second.scene) << second.error;
    auto* e2 = second.scene->findByPath("Holder")->getComponent<Everything>();
    json rewritten = fieldsOf(e2);
    auto* e1 = first.scene->findByPath("Holder")->getComponent<Everything>();
    // Compared as a rotation and then taken out of both sides, because its numbers may come back
    // rounded differently and the comparison that follows is exact.
    EXPECT_TRUE(sameRotation(e2->q, e1->q));
    written.erase("q");
    rewritten.erase("q");
    EXPECT_EQ(rewritten, written);
    EXPECT_EQ(e2->obj.get(), second.scene->findByPath("Target")) << "references point into the new scene";
}

TEST_F(SceneFileTest, FieldValuesOfTheWrongShapeAreRefused) {
    struct Case {
        const char* field;
        const char* value;
        const char* reason;
    };
    // 3000000000 is above the int maximum of 2147483647; 1e39 and 3.5e38 are above the float
    // maximum of about 3.403e38 although a double holds them, so the range has to be checked on
    // the wider value. For references, Target#Nonexistent names an object that exists, so the type
    // is what fails, and Holder exists but carries no Tag.
    const Case cases[] = {
        {"i", "1.5", "expected an integer"},
        {"i", "3000000000", "out of range"},
        {"i", "true", "expected an integer"},
        {"f", "\"fast\"", "expected a number"},
        {"f", "1e300", "out of range"},
        {"b", "1", "true or false"},
        {"s", "5", "expected a text"},
        {"v2", "[1]", "2 numbers"},
        {"v3", "[1, 2, \"3\"]", "3 numbers"},
        {"q", "[1, 2]", "Euler angles"},
        {"c", "\"#12345\"", "colour"},
        {"c", "\"#gg0000\"", "colour"},
        {"c", "[1, 2]", "colour"},
        {"r", "{}", "4 numbers"},
        {"mood", "\"Angry\"", "Calm, Alert, Fleeing"},
        {"mood", "3", "Calm, Alert, Fleeing"},
        {"mood", "-1", "Calm, Alert, Fleeing"},
        {"obj", "5", "object path"},
        {"obj", "\"Target#Tag\"", "not a component"},
        {"comp", "\"Target#Nonexistent\"", "unknown component type"},
        {"comp", "\"Holder\"", "has no Tag"},
        {"mat", "7", "TestMaterial"},
        {"ints", "[1, \"x\"]", "expected an integer"},
        {"ints", "3", "expected an array"},
        {"f", "1e39", "out of range"},
        {"v2", "[3.5e38, 0]", "out of range"},
        {"v3", "[0, 1e39, 0]", "out of range"},
        {"q", "[0, -1e39, 0]", "out of range"},
        {"q", "[0, 0, 0, 1e300]", "out of range"},
        {"c", "[1e39, 0, 0]", "out of range"},
        {"r", "[0, 0, 1e39, 1]", "out of range"},
        {"level", "[]", "expected an object"},
        {"level", "{\"speed\": 1}", "unknown field"},
    };
    for (const Case& c : cases) {
        // The raw text ends with the opening quote of the field name, so for i and 1.5 the entry
        // closes as "i": 1.5}]}]}.
        const std::string text = std::string(R"({"objects": [{"name": "Target", "components": [{"type": "Tag"}]},
            {"name": "Holder", "components": [{"type": "Everything", ")") +
                                 c.field + "\": " + c.value + "}]}]}";
        SceneLoadResult r = parse(text);
        EXPECT_FALSE(r.scene) << c.field << " = " << c.value;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.field << " = " << c.value << ": " << r.error;
        // The search has no closing quote, since a fault in a list is reported with its index, as
        // in 'points[1]'.
        EXPECT_NE(r.error.find("'" + std::string(c.field)), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("'Holder'"), std::string::npos) << r.error;
    }
}

struct BrokenCase {
    const char* file;
    std::vector<const char*> mentions;
};

// GoogleTest finds this by the argument's type and uses it to show the parameter; without it the
// raw bytes would be printed.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.file; }

class BrokenFileTest : public SceneFileTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, IsRefusedWithOneMessageNamingWhereTheFaultIs) {
    const BrokenCase& c = GetParam();
    // Empties the collected errors, so the count below belongs to this load alone.
    errors();
    const std::string file = std::string(HUNT_TEST_FIXTURES "/broken/") + c.file;
    EXPECT_FALSE(engine.scenes().loadNow(file));
    std::vector<std::string> lines = errors();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& message = lines[0];
    EXPECT_NE(message.find(file), std::string::npos) << message;
    for (const char* m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << m << " in " << message;
    EXPECT_EQ(engine.scenes().activeName(), "empty") << "the running scene stays";
}

// The mentions follow the path to the fault: object, then component, then field, with the index
// for a list element. Faults in the JSON itself have no such path and give the line or the
// parser's reason instead.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(
        BrokenCase{"malformed.json", {"not valid JSON", "line 2"}},
        BrokenCase{"unknown_component.json", {"'Holder/Inner'", "'Nonexistent'", "unknown component"}},
        BrokenCase{"unknown_field.json", {"'Holder/Inner'", "'Everything'", "'speed'", "unknown field"}},
        BrokenCase{"wrong_type.json", {"'Holder/Inner'", "'Everything'", "'i'", "expected an integer"}},
        BrokenCase{"missing_object.json", {"'Holder/Inner'", "'Everything'", "'obj'", "Holder/Nobody"}},
        BrokenCase{"missing_asset.json", {"'Holder/Inner'", "'Everything'", "'mat'", "Unobtainium"}},
        BrokenCase{"missing_template.json", {"'Holder/Inner'", "NoSuchTemplate"}},
        BrokenCase{"array_element.json", {"'Holder/Inner'", "'Everything'", "'points[1]'", "3 numbers"}},
        BrokenCase{"record_field.json", {"'Holder/Inner'", "'Everything'", "'level'", "count", "expected an integer"}},
        BrokenCase{"position.json", {"'Holder/Inner'", "'Transform'", "'position'"}},
        BrokenCase{"number_beyond_double.json", {"not valid JSON", "out_of_range"}},
        BrokenCase{"no_such_file.json", {"cannot be read"}}),
    [](const auto& info) {
        // Test names may not hold a dot, so the name is cut there, and the underscores go too:
        // unknown_field.json becomes unknownfield.
        std::string n = info.param.file;
        n = n.substr(0, n.find('.'));
        n.erase(std::remove(n.begin(), n.end(), '_'), n.end());
        return n;
    });

TEST_F(SceneFileTest, AFifoOrAFolderIsRefusedAtOnce) {
    // The process id keeps runs at the same time apart, and the folder is cleared first in case an
    // earlier run with that id left it behind.
    const fs::path dir = fs::temp_directory_path() / ("hunt-scenefile-fifo-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder.json");
    const fs::path fifo = dir / "pipe.json";
    // A plain open of a pipe for reading waits for a writer, and none comes here, so the loader
    // must not wait on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    alarm(10);  // a blocking open would hang here: end the test instead
    for (const fs::path& p : {fifo, dir / "folder.json"}) {
        errors();
        EXPECT_FALSE(engine.scenes().loadNow(p.string()));
        std::vector<std::string> lines = errors();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(p.string()), std::string::npos) << lines[0];
    }
    // Cancelled here, or the signal would end the process in the middle of a later test.
    alarm(0);
    fs::remove_all(dir);
}

TEST_F(SceneFileTest, StructuralFaultsAreRefused) {
    // Layers 32 and -1 are refused, and flags have to be real booleans: neither "yes" nor 1 will
    // do. Unknown keys are refused too, so a misspelt one is not dropped in silence.
    const char* texts[] = {
        "",
        "[]",
        "{}",
        R"({"objects": {}})",
        R"({"objects": [], "extra": 1})",
        R"({"objects": [5]})",
        R"({"objects": [{}]})",
        R"({"objects": [{"name": 5}]})",
        R"({"objects": [{"name": "A", "layer": 32}]})",
        R"({"objects": [{"name": "A", "layer": -1}]})",
        R"({"objects": [{"name": "A", "active": "yes"}]})",
        R"({"objects": [{"name": "A", "children": {}}]})",
        R"({"objects": [{"name": "A", "components": [{"note": "no type"}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
        R"({"objects": [{"name": "A", "components": [{"type": "Tag", "enabled": 1}]}]})",
        R"({"objects": [{"name": "A", "colour": "red"}]})",
    };
    for (const char* t : texts) {
        SceneLoadResult r = parse(t);
        EXPECT_FALSE(r.scene) << t;
        // With position 0, rfind can match only at the start, so this asks whether the message
        // begins with the file name.
        EXPECT_EQ(r.error.rfind("inline.json:", 0), 0u) << t << ": " << r.error;
    }
}

TEST_F(SceneFileTest, RandomDamageNeverCrashesTheLoader) {
    const std::string good = readFile(HUNT_TEST_FIXTURES "/everything.json");
    ASSERT_FALSE(good.empty());
    // A fixed seed gives the same stream of numbers on each run. Plain remainders are used on it,
    // as the results of the library's distributions may differ between implementations.
    std::mt19937 gen(20240611);
    const std::string significant = "{}[]\",:0123456789-.eE \\ntrufalsn#/";
    int refused = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(gen() % 4);
        // The empty check guards the remainder below: case 4 with at = 0 leaves nothing, and the
        // next edit would divide by zero.
        for (int k = 0; k < edits && !text.empty(); ++k) {
            const size_t at = gen() % text.size();
            switch (gen() % 5) {
                case 0: text[at] = significant[gen() % significant.size()]; break;
                case 1: text[at] = static_cast<char>(gen() % 256); break;
                case 2: text.erase(at, 1 + gen() % 16); break;
                case 3: text.insert(at, text.substr(gen() % text.size(), 1 + gen() % 24)); break;
                case 4: text.resize(at); break;
            }
        }
        SceneLoadResult r = parse(text);
        // Damage can be harmless, such as a changed letter inside a text, so a scene is allowed.
        // What is not allowed is a scene together with an error, or a refusal without a proper
        // message.
        if (r.scene) {
            EXPECT_TRUE(r.error.empty());
        } else {
            ++refused;
            EXPECT_EQ(r.error.rfind("inline.json:", 0), 0u) << r.error;
        }
    }
    EXPECT_GT(refused, 300) << "most damage is noticed";
}

TEST_F(SceneFileTest, DeeplyNestedFilesAreRefusedWithoutCrashing) {
    // Each level opens an object and its child list, and the second loop closes them: depth 1
    // gives {"objects": [{"name": "n", "children": []}]}.
    auto nested = [](int depth) {
        std::string text = R"({"objects": [)";
        for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    SceneLoadResult ok = parse(nested(100));
    ASSERT_TRUE(ok.scene) << ok.error;
    EXPECT_EQ(ok.scene->objectCount(), 100u);

    // Recursion without a limit could run out of stack at this depth; the file has to be refused
    // with a message about its depth instead.
    SceneLoadResult r = parse(nested(100000));
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("deep"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace hunt::test::files
