// Spent casings on the hunting landscape: dropped from the height a rifle ejects them at, lying
// every way, on the valley floor and up its slopes, they land on the ground and stay there.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

constexpr int kCasingLayer = 30;  // out of the way of the rays that find the ground under them

std::string where(Vector3 p) { return std::to_string(p.x) + ", " + std::to_string(p.z); }

class CasingRestTest : public GameFixture {
protected:
    // How far the casing's lowest point lies under whatever is below it (negative: above it).
    static float depth(GameObject& casing) {
        const Transform* t = casing.transform();
        const Vector3 axis = t->rotation() * Vector3::forward();  // the collider lies along Z
        const float low = t->position().y - (std::abs(axis.y) * 0.021f + 0.006f);
        RaycastHit ground;
        const Vector3 p = t->position();
        if (!Physics::raycast({p.x, p.y + 5, p.z}, {0, -1, 0}, ground, 400, ~(1 << kCasingLayer))) return 1000;
        return ground.point.y - low;
    }
};

TEST_F(CasingRestTest, SpentCasingsComeToRestOnTheGroundAndStayThere) {
    ASSERT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play"));
    frames(2);
    GameObject* shell = engine.activeScene()->findByPath("RifleTemplates/Casing");
    ASSERT_TRUE(shell);
    Random::InitState(11);
    std::vector<Ref<GameObject>> casings;
    while (casings.size() < 80) {
        Vector3 at{Random::Range(-80.f, 80.f), 0, Random::Range(-80.f, 80.f)};
        RaycastHit ground;
        ASSERT_TRUE(Physics::raycast({at.x, 300, at.z}, {0, -1, 0}, ground, 600));
        // Ground a casing would lie on: up to 20 degrees (on a cliff it slides down).
        if (ground.normal.y < std::cos(20 * Mathf::Deg2Rad)) continue;
        at.y = ground.point.y + 1.5f;  // lands at 5 m/s, as from the rifle
        GameObject* c = engine.instantiate(*shell, at, Random::rotationUniform());
        c->setLayer(kCasingLayer);
        casings.emplace_back(c);
    }
    // Three seconds on, each lies on the ground: not sunk into it by more than half its
    // thickness, nor held up above it.
    frames(3 * 60);
    for (const auto& c : casings) {
        ASSERT_TRUE(c);
        const float d = depth(*c);
        EXPECT_LT(d, 0.006f) << where(c->transform()->position()) << ": sunk into the ground";
        EXPECT_GT(d, -0.01f) << where(c->transform()->position()) << ": not on the ground";
    }
    // Those that rolled down a slope have stopped by 15 s; from there on none moves at all.
    frames(12 * 60);
    std::vector<Vector3> resting;
    for (const auto& c : casings) resting.push_back(c->transform()->position());
    frames(10 * 60);
    for (size_t i = 0; i < casings.size(); ++i) {
        GameObject& c = *casings[i];
        EXPECT_LT(Vector3::distance(c.transform()->position(), resting[i]), 0.002f)
            << where(resting[i]) << ": at rest, neither sinking nor rolling";
        EXPECT_LT(depth(c), 0.006f) << where(resting[i]);
        EXPECT_GT(depth(c), -0.01f) << where(resting[i]);
        EXPECT_LT(c.getComponent<Rigidbody>()->velocity().magnitude(), 0.001f);
    }
}

}  // namespace
