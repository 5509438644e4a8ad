// The hunting landscape: the spots stand on the seeded ground and every target spot can be seen
// from both player spots; the navmesh baked from the terrain is read back from its cache on the
// next load, and the animals placed on it stand on it.
#include <unistd.h>

#include <filesystem>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/TerrainRenderer.h"
#include "game/animals/AnimalAI.h"
#include "game/state/GlobalScripts.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class LandscapeTest : public GameFixture {
protected:
    void load() { ASSERT_TRUE(engine.scenes().loadNow("KQ_MYGame_Play")); }
    std::vector<Transform*> children(const char* path) {
        std::vector<Transform*> out;
        for (Transform* c : engine.activeScene()->findByPath(path)->transform()->children()) out.push_back(c);
        return out;
    }
};

TEST_F(LandscapeTest, SpotsStandOnTheGroundInSightOfBothPlayerSpots) {
    load();
    engine.frame(1.f / 60);  // the colliders reach the physics world
    auto* ground = engine.find("Terrain")->getComponent<TerrainRenderer>();
    auto targets = children("Targets_Root"), lookouts = children("Player_Root");
    ASSERT_EQ(targets.size(), 10u);
    ASSERT_EQ(lookouts.size(), 2u);
    for (Transform* t : targets) {
        const Vector3 p = t->position();
        EXPECT_NEAR(p.y, ground->heightAt(p.x, p.z), 1e-3f) << t->gameObject()->name();
    }
    for (Transform* eye : lookouts) {
        const Vector3 from = eye->position();
        EXPECT_NEAR(from.y, ground->heightAt(from.x, from.z) + 1.7f, 1e-3f);
        for (Transform* t : targets) {
            const Vector3 to = t->position() + Vector3(0, 1, 0);  // an animal's chest
            const Vector3 d = to - from;
            RaycastHit hit;
            // The animal standing there is what the player is to see.
            const bool blocked = Physics::raycast(from, d.normalized(), hit, d.magnitude() - 0.5f) &&
                                 !hit.collider->gameObject()->getComponentInParent<AnimalAI>();
            EXPECT_FALSE(blocked) << eye->gameObject()->name() << " to " << t->gameObject()->name() << ": "
                                  << (blocked ? hit.collider->gameObject()->path() : "");
        }
    }
}

TEST_F(LandscapeTest, TheNavmeshIsReadFromItsCacheOnTheNextLoadAndTheAnimalsStandOnIt) {
    const auto cache = std::filesystem::temp_directory_path() / ("hunt_nav_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    NavSystem& nav = NavSystem::install(engine, cache);
    const int bakesBefore = nav.bakeCount();
    GlobalScripts::CurrLevelIndex = 15;  // seven deer
    load();
    EXPECT_EQ(nav.bakeCount(), bakesBefore + 1);
    load();
    EXPECT_EQ(nav.bakeCount(), bakesBefore + 1) << "the second load reads the cache";
    ASSERT_NE(nav.mesh(), nullptr);
    engine.frame(1.f / 60);
    int placed = 0;
    for (NavMeshAgent* a : engine.findObjectsOfType<NavMeshAgent>()) {
        EXPECT_TRUE(a->isOnNavMesh()) << a->gameObject()->path();
        ++placed;
    }
    EXPECT_EQ(placed, 7);
    std::filesystem::remove_all(cache);
}

}  // namespace
