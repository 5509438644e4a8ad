// Each species' zones, side on: a shot at an organ meets that organ's zone first (the entry an
// all-hits ray gives last), elsewhere on the torso the body, on the head the head; every zone
// carries its receiver, which finds the animal's hit points.
#include "engine/core/AssetRegistry.h"
#include "engine/data/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/animals/HitZone.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

class ZoneLayoutTest : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    GameObject* place(const char* species) {
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
        Prefab* prefab = engine.assets().get<Prefab>(species);
        EXPECT_TRUE(prefab && prefab->root()) << species;
        GameObject* a = engine.instantiate(*prefab->root(), Vector3{0, 0, 0}, Quaternion::identity());
        frames(2);
        return a;
    }
    GameObject* find(GameObject* animal, const char* tag) {
        for (GameObject* o : engine.findGameObjectsWithTag(tag))
            if (o->transform()->isChildOf(animal->transform())) return o;
        return nullptr;
    }
    // The tag of what a shot from the animal's left side at this point meets first.
    std::string firstMet(Vector3 at) {
        Physics::raycastAll(at - Vector3{40, 0, 0}, Vector3{1, 0, 0}, hits, 80);
        return hits.empty() ? "(nothing)" : hits.back().collider->gameObject()->tag();
    }
    std::vector<RaycastHit> hits;
};

TEST_P(ZoneLayoutTest, EachZoneIsMetFirstWhereItsOrganLies) {
    GameObject* animal = place(GetParam());
    ASSERT_TRUE(animal);
    for (const char* tag : {"Heart", "Lungs", "Brain", "Head", "Body"}) {
        GameObject* z = find(animal, tag);
        ASSERT_TRUE(z) << GetParam() << " has no " << tag;
        auto* receiver = z->getComponent<HitZone>();
        ASSERT_TRUE(receiver) << tag << " carries no zone receiver";
        EXPECT_TRUE(receiver->damageManage) << tag << " found no DamageManager";
        EXPECT_EQ(receiver->Suffix, std::string(tag) == "Body" ? 0 : 2) << tag;
    }
    for (const char* organ : {"Heart", "Lungs", "Brain"}) {
        EXPECT_EQ(firstMet(find(animal, organ)->transform()->position()), organ) << GetParam();
        // The organ's marker for the infrared view is its first child.
        EXPECT_EQ(find(animal, organ)->transform()->getChild(0)->gameObject()->name(), "Marker");
    }
    // The head's centre (below the brain), and the torso's hind part.
    EXPECT_EQ(firstMet(find(animal, "Head")->transform()->position()), "Head") << GetParam();
    const Aabb torso = find(animal, "Body")->getComponent<Collider>()->bounds();
    const Vector3 hind{0, (torso.min.y + torso.max.y) / 2, torso.min.z + (torso.max.z - torso.min.z) * 0.15f};
    EXPECT_EQ(firstMet(hind), "Body") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Species, ZoneLayoutTest,
                         ::testing::Values("Stag", "Deer", "Bear", "Hippo", "Lion", "Rhinoceros", "Zebra", "Wolf"));

}  // namespace
