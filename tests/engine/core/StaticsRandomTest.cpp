/*
 * Covers two kinds of state shared by the whole process: the registry of static variables, which
 * can put them back to their start values, and the random generator. The first registration of a
 * variable fixes its start value and reset writes that value back, so the tests change the
 * variables, reset and compare. Loading a scene leaves them alone. The random tests set a seed
 * first, which makes their statistical checks repeatable.
 */
#include <cmath>
#include <set>

#include "CoreTestSupport.h"
#include "engine/core/Statics.h"
#include "engine/core/TypeRegistry.h"

namespace hunt::test {
namespace {

struct Holder {
    static inline int level = 3;
    static inline std::string animal = "Deer";
    static inline bool started = false;
    static inline int cacheClears = 0;
};

TEST(StaticsTest, ResetPutsEveryHolderBackAsAFreshStartWould) {
    Statics& s = Statics::global();
    s.add("Holder", "level", &Holder::level);
    s.add("Holder", "animal", &Holder::animal);
    s.add("Holder", "started", &Holder::started);
    s.onReset([] { ++Holder::cacheClears; });

    const Statics::Entry* e = s.find("Holder", "level");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type->kind, FieldKind::Int);
    EXPECT_EQ(e->address, &Holder::level);
    EXPECT_EQ(s.find("Holder", "nope"), nullptr);

    Holder::level = 12;
    Holder::animal = "Bear";
    Holder::started = true;
    s.add("Holder", "level", &Holder::level);  // a second registration keeps the first start value
    // Compared with the count so far, because cacheClears is not registered itself and reset does
    // not put it back to zero.
    const int clears = Holder::cacheClears;
    s.reset();
    EXPECT_EQ(Holder::level, 3);
    EXPECT_EQ(Holder::animal, "Deer");
    EXPECT_FALSE(Holder::started);
    EXPECT_EQ(Holder::cacheClears, clears + 1);
}

// A component that declares its statics beside its fields, and a holder of statics only.
class Tally : public Component {
    HUNT_COMPONENT(Tally)
public:
    static inline Ref<Tally> instance;
    static inline int shots = 2;
    int local = 0;
    static void describe(TypeBuilder<Tally>& t) {
        t.field("local", &Tally::local);
        t.staticField("instance", &Tally::instance).staticField("shots", &Tally::shots);
    }
};
class Flags {
    // Describes statics without being a component, so registering it fills the statics registry
    // but adds no type that a scene could name.
    HUNT_STATICS(Flags)
public:
    static inline bool snow = false;
    static inline std::string animal = "Stag";
    static void describeStatics(TypeBuilder<Flags>& t) {
        t.staticField("snow", &snow).staticField("animal", &animal);
    }
};

TEST(StaticsTest, StaticsDeclaredInDescribeAreRegisteredWithTheirClassAndReset) {
    TypeRegistry::global().add<Tally>();
    TypeRegistry::global().add<Flags>();
    Statics& s = Statics::global();

    struct Case {
        const char* className;
        const char* field;
        FieldKind kind;
        void* address;
    };
    const Case cases[] = {{"Tally", "instance", FieldKind::ComponentRef, &Tally::instance},
                          {"Tally", "shots", FieldKind::Int, &Tally::shots},
                          {"Flags", "snow", FieldKind::Bool, &Flags::snow},
                          {"Flags", "animal", FieldKind::Text, &Flags::animal}};
    for (const Case& c : cases) {
        const Statics::Entry* e = s.find(c.className, c.field);
        ASSERT_NE(e, nullptr) << c.className << "." << c.field;
        EXPECT_EQ(e->type->kind, c.kind) << c.className << "." << c.field;
        EXPECT_EQ(e->address, c.address) << c.className << "." << c.field;
    }
    EXPECT_EQ(s.find("Tally", "local"), nullptr) << "an instance field is no static";
    EXPECT_NE(TypeRegistry::global().find("Tally"), nullptr);
    EXPECT_EQ(TypeRegistry::global().find("Flags"), nullptr) << "a holder of statics is no scene type";

    Engine engine;
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    // A live component is needed so that the static reference is really set before the reset
    // clears it.
    Tally* tally = engine.createObject("Tally")->addComponent<Tally>();
    Tally::instance = Ref<Tally>(tally);
    Tally::shots = 9;
    Flags::snow = true;
    Flags::animal = "Bear";
    TypeRegistry::global().add<Flags>();  // a second registration keeps the first start value
    s.reset();
    EXPECT_FALSE(Tally::instance);
    EXPECT_EQ(Tally::shots, 2);
    EXPECT_FALSE(Flags::snow);
    EXPECT_EQ(Flags::animal, "Stag");
}

TEST(StaticsTest, StaticsSurviveASceneLoad) {
    // Registered here too so that the test can run alone. Where another test has registered it
    // earlier, the start value is 3 all the same.
    Statics::global().add("Holder", "level", &Holder::level);
    Engine engine;
    installFileLoaders(engine);
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
    Holder::level = 7;
    engine.scenes().loadScene(HUNT_TEST_FIXTURES "/empty.json");
    engine.frame(0.02f);
    EXPECT_EQ(Holder::level, 7);
    Statics::global().reset();
    EXPECT_EQ(Holder::level, 3);
}

class RandomTest : public EngineTest {};

TEST_F(RandomTest, IntegerRangesExcludeTheUpperBound) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    // An empty range such as 5 to 5, or a reversed one such as 10 to 5, gives its first argument.
    // For the others, 500 draws make it practically certain that each value turns up.
    const Case cases[] = {{0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 6, {5}}, {5, 5, {5}}, {10, 5, {10}}};
    Random::InitState(1);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, FloatRangesStayWithinBothBounds) {
    struct Case {
        float min, max;
    };
    Random::InitState(2);
    for (Case c : {Case{0, 1}, Case{-5, 5}, Case{2, 2}, Case{100, 100.5f}}) {
        float lo = c.max, hi = c.min;
        double sum = 0;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            float v = Random::Range(c.min, c.max);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        EXPECT_GE(lo, c.min);
        EXPECT_LE(hi, c.max);
        const float width = c.max - c.min;
        // For an even spread the mean of 4000 draws typically strays by about 0.5 percent of the
        // width, so 5 percent is a wide margin. The small constant keeps the tolerance above zero
        // when both bounds are equal.
        EXPECT_NEAR(sum / n, (c.min + c.max) / 2, width * 0.05 + 1e-6) << "evenly spread";
        if (width > 0) {
            // Some draw must land in the outermost hundredth at each end; the chance that 4000
            // even draws miss one is 0.99 to the power 4000, next to nothing.
            EXPECT_LT(lo, c.min + width * 0.01f);
            EXPECT_GT(hi, c.max - width * 0.01f);
        }
    }
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST_F(RandomTest, OneSeededGeneratorRepeats) {
    // Mixes whole numbers, floats and rotations in one sequence, so the comparison fails if one of
    // them draws from a source the seed does not control.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(0.f, 1.f));
            out.push_back(Random::rotationUniform().y);
        }
        return out;
    };
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), a);
    Random::InitState(43);
    EXPECT_NE(draw(), a);
}

TEST_F(RandomTest, UniformRotationsAreUnitAndSpreadOut) {
    Random::InitState(3);
    Vector3 sum;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        Quaternion q = Random::rotationUniform();
        ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.f, 1e-4f);
        sum += q * Vector3::forward();
    }
    // Evenly spread directions cancel out: the mean of 4000 unit vectors has a length near
    // 1/sqrt(4000), about 0.016, while a clear bias to one side would push it past the limit.
    EXPECT_LT((sum / n).magnitude(), 0.05f);
}

}  // namespace
}  // namespace hunt::test
