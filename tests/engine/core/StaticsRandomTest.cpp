#include <cmath>
#include <set>

#include "CoreTestSupport.h"
#include "engine/core/Statics.h"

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
    const int clears = Holder::cacheClears;
    s.reset();
    EXPECT_EQ(Holder::level, 3);
    EXPECT_EQ(Holder::animal, "Deer");
    EXPECT_FALSE(Holder::started);
    EXPECT_EQ(Holder::cacheClears, clears + 1);
}

TEST(StaticsTest, StaticsSurviveASceneLoad) {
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
        EXPECT_NEAR(sum / n, (c.min + c.max) / 2, width * 0.05 + 1e-6) << "evenly spread";
        if (width > 0) {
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
    EXPECT_LT((sum / n).magnitude(), 0.05f);
}

}  // namespace
}  // namespace hunt::test
