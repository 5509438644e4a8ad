// An animal's hit points and death, the zones' damage, and the kill-points tally.
#include "engine/core/AssetRegistry.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "game/animals/DamageManager.h"
#include "game/animals/Hit_Body.h"
#include "game/animals/Hit_Heart.h"
#include "game/animals/ScoreManager.h"
#include "game/rifle/BQ_Bullet.h"
#include "game/support/GameFixture.h"

using namespace hunt;

namespace {

// Puts a stag into an empty scene and calls ApplyDamage directly, with no rifle or ray involved. A
// lethal hit runs from the hit points to the kill count, the swap to a dead body and, where a
// tally exists, the score; the tests read the outcome at those points. KilledAnimal is static, so
// the expected counts rely on it being 0 when a test begins. Waits are given in frames of about
// 1/60 s.
class DamageTest : public GameFixture {
protected:
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    DamageTest() { EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json")); }
    DamageManager& stag(Vector3 at = {}) {
        Prefab* prefab = engine.assets().get<Prefab>("Stag");
        // The 30 degree turn matters to the pose test: a dead body spawned without the animal's
        // rotation would have its head in another place.
        GameObject* a = engine.instantiate(*prefab->root(), at, Quaternion::euler(0, 30, 0));
        frames(1);
        return *a->getComponent<DamageManager>();
    }
    ScoreManager& tally() { return *engine.createObject("Tally")->addComponent<ScoreManager>(); }
    // Adds one for an object that has exactly this name and is active in the hierarchy. A result
    // of 0 therefore means destroyed or merely deactivated; it does not tell the two apart.
    int count(const char* name) {
        int n = 0;
        for (Scene* s : engine.runningScenes())
            for (const auto& o : s->objects()) n += o->name() == name && o->activeInHierarchy();
        return n;
    }
};

TEST_F(DamageTest, ZoneDamageIsTheProductTruncated) {
    EXPECT_EQ(zoneDamage(3.0f, 10), 30);
    // 1.5 x 7 is 10.5, which gives 10; rounding half up would give 11.
    EXPECT_EQ(zoneDamage(1.5f, 7), 10);
    EXPECT_EQ(zoneDamage(1.0f, 10), 10);
    EXPECT_EQ(Hit_Heart().DamageMult, 3.0f);
    EXPECT_EQ(Hit_Body().Suffix, 0);
}

TEST_F(DamageTest, HitPointsRunDownAndTheKillIsCountedOnce) {
    DamageManager& a = stag();
    // Three hits of 30 leaving 10 show that the stag starts with 100 hit points.
    for (int i = 0; i < 3; ++i) a.ApplyDamage(30, {}, 25, 2);
    EXPECT_EQ(a.hp, 10);
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
    a.hp = 30;
    a.ApplyDamage(30, {}, 25, 2);  // exactly to 0: dead
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(a.isDead);
    EXPECT_FALSE(a.gameObject()->activeSelf());
    a.ApplyDamage(30, {}, 25, 2);  // a dead animal takes nothing
    EXPECT_EQ(a.hp, 0);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(DamageTest, DeathSwapsInADeadBodyPosedLikeTheAnimal) {
    DamageManager& a = stag({3, 0, 7});
    Transform* head = a.transform()->find("root/pelvis/spine/spine1/neck/neck1/head");
    ASSERT_TRUE(head);
    const Vector3 headAt = head->position();
    a.ApplyDamage(200, {}, 40, 0);
    GameObject* body = engine.find("StagDead(Clone)");
    ASSERT_TRUE(body);
    EXPECT_NEAR(Vector3::distance(body->transform()->position(), {3, 0, 7}), 0, 1e-4);
    // Comparing a bone this deep in the skeleton checks the copied pose as well as the root's
    // placement.
    Transform* deadHead = body->transform()->find("root/pelvis/spine/spine1/neck/neck1/head");
    ASSERT_TRUE(deadHead);
    EXPECT_NEAR(Vector3::distance(deadHead->position(), headAt), 0, 1e-4);
    frames(65);  // 1 s: the live animal is gone; the body lies 5 s
    EXPECT_EQ(count("Stag(Clone)"), 0);
    EXPECT_EQ(count("StagDead(Clone)"), 1);
    // Together with the 65 frames above this makes 315, or 5.25 s, just past the body's 5 s.
    frames(250);
    EXPECT_EQ(count("StagDead(Clone)"), 0);
}

TEST_F(DamageTest, AVariantWithoutATemplateDiesOnTheNextFrameWithARandomOne) {
    ScoreManager& t = tally();
    DamageManager& a = stag();
    a.deadbody.resize(1);  // only variant 0
    // Suffix 2 has no entry in the shortened list, so the kill is counted at the hit while the
    // swap waits a frame.
    a.ApplyDamage(120, {}, 25, 2);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(a.gameObject()->activeSelf());
    EXPECT_EQ(t.Score, 50 * 3);  // 5 x Score at the hit, at 25 m
    frames(1);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_FALSE(a.gameObject()->activeSelf());
    EXPECT_EQ(t.Score, 50 * 3 + 10 * 3);  // and Score once more on the next frame
    EXPECT_EQ(count("StagDead(Clone)"), 1);
}

TEST_F(DamageTest, WithNoDeadBodiesTheAnimalIsNeverSwapped) {
    DamageManager& a = stag();
    a.deadbody.clear();
    // The kill still counts without a template; only the swap is left out, so the animal stays
    // active.
    a.ApplyDamage(120, {}, 25, 0);
    frames(3);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
    EXPECT_TRUE(a.gameObject()->activeSelf());
}

TEST_F(DamageTest, AZoneWithoutHitPointsSoundsAndDamagesNothing) {
    // Post is its own root and has no DamageManager, so the receiver warns when it is added and
    // keeps a null damageManage. OnHit must cope with that null.
    GameObject* post = engine.createObject("Post");
    auto* zone = post->addComponent<Hit_Body>();
    EXPECT_TRUE(logged("warning: Post: no DamageManager on the animal's root; hits here do no damage"));
    EXPECT_FALSE(zone->damageManage);
    GameObject* shot = engine.createObject("Shot");
    auto* bullet = shot->addComponent<BQ_Bullet>();
    RaycastHit hit;
    hit.point = {0, 1, 5};
    zone->OnHit(hit, *bullet);
    EXPECT_TRUE(engine.find("SoundHit"));
    EXPECT_EQ(DamageManager::KilledAnimal, 0);
}

// The cases fit score x (whole tens of metres + 1) x tier: 25 m gives 10 x 3 = 30. The tier is 1
// up to and including 500 m, 2 at 500.5 and 600, 5 at 1000.5 and 10 at 1600, so 500.5 m gives 10 x
// 51 x 2 = 1020.
TEST_F(DamageTest, AwardsByDistanceAndTier) {
    struct Case {
        int score;
        float distance;
        int award;
    } cases[] = {
        {10, 25.0f, 30}, {50, 600, 6100}, {10, 500, 510}, {10, 500.5f, 1020},
        {10, 9.9f, 10},  {10, 10.0f, 20}, {10, 1000.5f, 5050}, {10, 1600, 16100},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreManager::award(c.score, c.distance), c.award) << c.distance;
}

TEST_F(DamageTest, TheTallyKeepsTheTotalTheBestAndAPopupFor3Seconds) {
    ScoreManager& t = tally();
    t.AddScore(10, 25);
    t.AddScore(50, 600);
    // A nearer shot last separates the two distances: the best stays at 600 while the latest drops
    // to 9.9.
    t.AddScore(10, 9.9f);
    EXPECT_EQ(t.Score, 30 + 6100 + 10);
    EXPECT_EQ(t.BestDistance, 600);
    EXPECT_EQ(t.lastestDistance, 9.9f);
    EXPECT_EQ(t.scorePlus, 10);
    EXPECT_TRUE(t.showdistance);
    frames(170);  // 2.8 s
    EXPECT_TRUE(t.showdistance);
    frames(15);
    EXPECT_FALSE(t.showdistance);
    // Game time: near-frozen, the popup stays up.
    t.AddScore(10, 25);
    Time::setTimeScale(0.001f);
    // 400 frames are over 6 s of real time but less than 0.01 s of scaled time.
    frames(400);
    EXPECT_TRUE(t.showdistance);
}

}  // namespace
