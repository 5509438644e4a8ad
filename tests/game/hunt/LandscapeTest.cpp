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
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/animals/AnimalAI.h"
#include "game/hunt/KQ_Game_Handle.h"
#include "game/hunt/MinimapView.h"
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

// The minimap's ground takes the colours of the environment's ground: green in the forest, pale
// in the snow, sandy in the desert.
TEST_F(LandscapeTest, TheMinimapGroundHasTheEnvironmentsColours) {
    auto mapColour = [&](bool* flag) {
        KQ_Game_Handle::Forest = KQ_Game_Handle::Desert = KQ_Game_Handle::Mountain = KQ_Game_Handle::Snow = false;
        *flag = true;
        load();
        engine.frame(1.f / 60);
        auto* map = engine.activeScene()->findByPath("Canvas/Hud/Minimap")->getComponent<MinimapView>();
        const Bitmap& image = map->MapImage->sprite->texture->image;
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                r += image.pixel(x, y).r;
                g += image.pixel(x, y).g;
                b += image.pixel(x, y).b;
            }
        const double n = 255.0 * image.width * image.height;
        return Color(float(r / n), float(g / n), float(b / n), 1);
    };
    const Color forest = mapColour(&KQ_Game_Handle::Forest), snow = mapColour(&KQ_Game_Handle::Snow),
                desert = mapColour(&KQ_Game_Handle::Desert);
    KQ_Game_Handle::Forest = KQ_Game_Handle::Desert = KQ_Game_Handle::Snow = false;
    EXPECT_GT(forest.g, forest.r + 0.05f);
    EXPECT_GT(forest.g, forest.b + 0.05f);
    EXPECT_GT(std::min({snow.r, snow.g, snow.b}), 0.6f);
    EXPECT_GT(desert.r, desert.b + 0.1f);
    EXPECT_GT(desert.r, forest.r + 0.1f);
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
