/*
 * Drives the Animation component through whole engine frames and checks where its clips leave the
 * children of a small rig. Most tests build clips in code, attach them to a fresh rig, step time,
 * then read the child transforms and the per-clip states. Play, fade, speed, culling and scene
 * loading are covered this way. The last tests drive PoseMixer directly through begin, add and
 * apply, to compare poses exactly and to count allocations.
 */
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFile.h"
#include "tests/support/CountingAllocator.h"

using namespace hunt;
using hunt::test::AnimFixture;

namespace {

// Moves "Bolt" from z 0 to z -1 over one second.
AnimationClip* slideClip(Engine& engine, const char* name, WrapMode mode) {
    // Ownership passes to the engine's assets, so the raw pointer returned here can be used after
    // this function ends.
    auto clip = std::make_unique<AnimationClip>(name, mode);
    clip->addPositionKey("Bolt", 0, {0, 0, 0});
    clip->addPositionKey("Bolt", 1, {0, 0, -1});
    return static_cast<AnimationClip*>(engine.assets().add(std::move(clip)));
}

// Holds "Bolt" at one z.
AnimationClip* holdClip(Engine& engine, const char* name, float z) {
    // Two equal keys give the clip a length of one second while its pose stays the same at any
    // time, so a changed z in a test can only come from blend weights.
    auto clip = std::make_unique<AnimationClip>(name, WrapMode::Loop);
    clip->addPositionKey("Bolt", 0, {0, 0, z});
    clip->addPositionKey("Bolt", 1, {0, 0, z});
    return static_cast<AnimationClip*>(engine.assets().add(std::move(clip)));
}

// Holds the rig under test. animated() must run before boltZ(), because rig is null until then,
// and each call replaces rig with a new one, so tests that loop destroy the old rig first.
class AnimationTest : public AnimFixture {
protected:
    Animation* animated(std::vector<AnimationClip*> clips) {
        rig = makeRig();
        Animation* a = rig->addComponent<Animation>();
        for (AnimationClip* c : clips) a->clips.emplace_back(c);
        return a;
    }
    float boltZ() { return bolt(rig)->localPosition().z; }
    GameObject* rig = nullptr;
};

// Each case plays a one-second slide, so z is minus the wrapped clip time. PingPong at 1.25 is on
// its way back at 2 - 1.25 = 0.75, and at 2.25 it is going forward again at 0.25. The normalized
// time is not wrapped: it keeps counting passes, reading 1.25 for a loop that is a quarter into
// its second pass. ClampForever holds the last pose but still counts as playing.
TEST_F(AnimationTest, WrapModesDecideWhereTheChildIsAndWhetherTheClipStillPlays) {
    struct Case {
        WrapMode mode;
        float elapsed;
        float z;
        bool playing;
        float normalizedTime;
    } cases[] = {
        {WrapMode::Once, 0.25f, -0.25f, true, 0.25f},
        {WrapMode::Once, 1.25f, -1.f, false, 0.f},  // ends on its last pose, rewound
        {WrapMode::Loop, 1.25f, -0.25f, true, 1.25f},
        {WrapMode::PingPong, 1.25f, -0.75f, true, 1.25f},
        {WrapMode::PingPong, 2.25f, -0.25f, true, 2.25f},
        {WrapMode::ClampForever, 1.5f, -1.f, true, 1.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.mode) << " after " << k.elapsed);
        std::string name = "Slide" + std::to_string(static_cast<int>(k.mode));
        Animation* a = animated({slideClip(engine, name.c_str(), k.mode)});
        ASSERT_TRUE(a->play(name));
        run(k.elapsed);
        EXPECT_NEAR(boltZ(), k.z, 1e-4f);
        EXPECT_EQ(a->isPlaying(), k.playing);
        EXPECT_EQ(a->isPlaying(name), k.playing);
        EXPECT_NEAR(a->state(name)->normalizedTime(), k.normalizedTime, 1e-4f);
        // Destroyed at once, so the rig of this case takes no part in the frames of the next one.
        engine.destroyImmediate(rig);
    }
}

// Fades from Hold to Far over 0.5 s while a third clip plays on layer 1. After 0.25 s the weights
// of Hold and Far are both 0.5, so z is 0.5 * 0 + 0.5 * -1 = -0.5. StopSameLayer leaves the third
// clip at weight 1, while StopAll fades it out at the same rate as Hold. A clip whose weight has
// reached 0 no longer counts as playing.
TEST_F(AnimationTest, CrossFadeMovesWeightsOverTheFadeLength) {
    struct Case {
        PlayMode mode;
        float elapsed;
        float wHold, wFar, wOther;
        bool holdPlaying, otherPlaying;
        float z;  // Hold keeps 0, Far keeps -1: the weights mix them
    } cases[] = {
        {PlayMode::StopSameLayer, 0.25f, 0.5f, 0.5f, 1.f, true, true, -0.5f},
        {PlayMode::StopSameLayer, 0.5f, 0.f, 1.f, 1.f, false, true, -1.f},
        {PlayMode::StopAll, 0.25f, 0.5f, 0.5f, 0.5f, true, true, -0.5f},
        {PlayMode::StopAll, 0.6f, 0.f, 1.f, 0.f, false, false, -1.f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.mode) << " after " << k.elapsed);
        Animation* a = animated({holdClip(engine, "Hold", 0), holdClip(engine, "Far", -1)});
        // A clip on another layer, moving another child.
        auto lean = std::make_unique<AnimationClip>("Lean", WrapMode::Loop);
        lean->addEulerKey("Body", 0, {10, 0, 0});
        // lean.get() hands over no ownership: the clip lives until the end of this pass, after the
        // rig that uses it has been destroyed.
        a->addClip(lean.get(), "Other")->layer = 1;
        ASSERT_TRUE(a->play("Hold"));
        // Enabled through its state, beside Hold, without a second play(). Speed 0 keeps its clock
        // still, so only the fade can change what the test reads from it.
        a->state("Other")->setEnabled(true);
        a->state("Other")->setWeight(1);
        a->state("Other")->setSpeed(0);
        ASSERT_TRUE(a->crossFade("Far", 0.5f, k.mode));
        run(k.elapsed);
        EXPECT_NEAR(a->state("Hold")->weight(), k.wHold, 1e-4f);
        EXPECT_NEAR(a->state("Far")->weight(), k.wFar, 1e-4f);
        EXPECT_NEAR(a->state("Other")->weight(), k.wOther, 1e-4f);
        EXPECT_EQ(a->isPlaying("Hold"), k.holdPlaying);
        EXPECT_EQ(a->isPlaying("Other"), k.otherPlaying);
        EXPECT_TRUE(a->isPlaying("Far"));
        EXPECT_NEAR(boltZ(), k.z, 1e-4f);
        engine.destroyImmediate(rig);
    }
}

// The fade takes 0.4 s, so after 0.1 s Far has a quarter of the weight and after 0.3 s three
// quarters. At 0.5 s the fade is over and Far stands alone at -1.
TEST_F(AnimationTest, CrossFadeBlendsThePoseOfTheClips) {
    Animation* a = animated({holdClip(engine, "Hold", 0), holdClip(engine, "Far", -1)});
    a->play("Hold");
    a->crossFade("Far", 0.4f);
    run(0.1f);
    EXPECT_NEAR(boltZ(), -0.25f, 1e-4f);
    run(0.2f);
    EXPECT_NEAR(boltZ(), -0.75f, 1e-4f);
    run(0.2f);
    EXPECT_NEAR(boltZ(), -1.f, 1e-6f);
}

TEST_F(AnimationTest, PlayKeepsTheTimeOfAPlayingClipAndRestartsAStoppedOne) {
    Animation* a =
        animated({slideClip(engine, "Slide", WrapMode::Loop), holdClip(engine, "Hold", 3)});
    a->play("Slide");
    run(0.5f);
    // Playing a clip that already plays does not rewind it: 0.5 + 0.1 gives 0.6.
    a->play("Slide");
    run(0.1f);
    EXPECT_NEAR(a->state("Slide")->time(), 0.6f, 1e-4f);
    a->play("Hold");
    EXPECT_FALSE(a->isPlaying("Slide")) << "play stops the others";
    // Being stopped by another clip also rewinds, so the next play of Slide starts from 0.
    EXPECT_FLOAT_EQ(a->state("Slide")->time(), 0);
    a->stop();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(a->play("Missing"));
    // An unknown name gives a null state, so callers must check the pointer before using it.
    EXPECT_EQ(a->state("Missing"), nullptr);
}

TEST_F(AnimationTest, GameCodeScrubsANormalizedTimeAndSpeed) {
    Animation* a = animated({slideClip(engine, "Slide", WrapMode::Once)});
    a->play("Slide");
    AnimationState* s = a->state("Slide");
    // With speed 0 the clock stands still but the clip keeps posing its child, so the time set by
    // hand shows up in the next frames. Normalized 0.5 of a one-second clip is z -0.5.
    s->setSpeed(0);
    s->setNormalizedTime(0.5f);
    run(0.5f);
    EXPECT_NEAR(boltZ(), -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(s->length(), 1);
    // Time now runs from 0.5 back to 0.3.
    s->setSpeed(-1);
    run(0.2f);
    EXPECT_NEAR(boltZ(), -0.3f, 1e-4f) << "a negative speed plays backward";
    // 0.3 plus 2 * 0.1 is 0.5 again.
    s->setSpeed(2);
    run(0.1f);
    EXPECT_NEAR(s->normalizedTime(), 0.5f, 1e-4f);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesClips) {
    Animation* a = animated({slideClip(engine, "Slide", WrapMode::Loop)});
    a->play("Slide");
    run(0.25f);
    Time::setTimeScale(0);
    // The engine still steps twenty frames; only the scaled time that clips see is zero.
    run(1.f);
    EXPECT_NEAR(boltZ(), -0.25f, 1e-4f);
    Time::setTimeScale(0.5f);
    // Half a second at scale 0.5 adds 0.25 to the 0.25 already played.
    run(0.5f);
    EXPECT_NEAR(boltZ(), -0.5f, 1e-4f);
}

TEST_F(AnimationTest, CullingPausesOnlyUnseenBasedOnRenderersObjects) {
    Animation* a = animated({slideClip(engine, "Slide", WrapMode::Loop)});
    a->play("Slide");
    // Visibility is set by hand, as the fixture's engine is headless.
    a->setVisible(false);
    run(0.25f);
    EXPECT_NEAR(a->state("Slide")->time(), 0.25f, 1e-4f) << "AlwaysAnimate runs off screen";
    a->cullingType = AnimationCullingType::BasedOnRenderers;
    run(0.25f);
    EXPECT_NEAR(a->state("Slide")->time(), 0.25f, 1e-4f);
    a->setVisible(true);
    // The clock goes on from 0.25 where it paused. Time spent unseen is not made up, or this would
    // read 0.75.
    run(0.25f);
    EXPECT_NEAR(a->state("Slide")->time(), 0.5f, 1e-4f);
}

TEST_F(AnimationTest, AClipFileMovesAndTurnsAChildByPath) {
    // Replaces the fixture's empty scene. The object, its clips and its default clip all come from
    // files here.
    ASSERT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/rifle.json"));
    GameObject* rifle = engine.find("Rifle");
    ASSERT_TRUE(rifle);
    auto* a = rifle->getComponent<Animation>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->clipCount(), 2);
    EXPECT_TRUE(a->isPlaying("BoltCycle")) << "plays the default clip automatically";
    Transform* b = rifle->transform()->find("Bolt");
    run(0.25f);
    EXPECT_NEAR(b->localPosition().z, -0.05f, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(b->localRotation(), Quaternion::euler(0, 0, 45)), 0, 0.05f);
    run(0.25f);
    EXPECT_NEAR(b->localPosition().z, -0.1f, 1e-4f);
    EXPECT_NEAR(Quaternion::angle(b->localRotation(), Quaternion::euler(0, 0, 90)), 0, 0.05f);
    // The three runs add up to 1.1 s, which is past the end of the cycle: the clip has stopped and
    // the bolt is back at 0.
    run(0.6f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_NEAR(b->localPosition().z, 0, 1e-6f);

    // A clip in a subfolder, on the object itself ("" path), held at its end.
    ASSERT_TRUE(a->play("rifle/Raise"));
    run(0.5f);
    EXPECT_NEAR(rifle->transform()->localPosition().y, -0.5f, 1e-4f);
    run(2.f);
    EXPECT_NEAR(rifle->transform()->localPosition().y, 0, 1e-6f);
    // Held at its end, the clip goes on playing until it is stopped, here by a message sent to the
    // object by name.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(rifle->sendMessage("Stop"));
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, ASceneNamingAMissingClipIsRefused) {
    // The clip name is checked while the scene is parsed, so a bad name fails the load instead of
    // leaving an Animation that plays nothing. The error names both the clip and the object that
    // asked for it.
    SceneLoadResult r = SceneFile::parse(
        R"({"objects": [{"name": "Gun", "components": [{"type": "Animation", "clip": "NoSuchClip"}]}]})",
        "gun.json", "gun");
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("NoSuchClip"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("Gun"), std::string::npos) << r.error;
}

// Disabling the component stops its clock at 0.25 without touching the child. After stop() nothing
// writes the bolt any more, so it stays where the last played frame left it.
TEST_F(AnimationTest, AStoppedClipLeavesThePoseAndADisabledComponentHoldsStill) {
    Animation* a = animated({slideClip(engine, "Slide", WrapMode::Loop)});
    a->play("Slide");
    run(0.25f);
    a->setEnabled(false);
    run(0.25f);
    EXPECT_NEAR(a->state("Slide")->time(), 0.25f, 1e-4f);
    a->setEnabled(true);
    a->stop();
    run(0.25f);
    EXPECT_NEAR(boltZ(), -0.25f, 1e-4f) << "stopping does not snap the child back";
}

// The clip's clock runs on while the bolt is missing: 0.25 + 0.1 + 0.15 = 0.5. The path has to be
// looked up again for the new child; a binding kept to the destroyed one would leave the new bolt
// at 0.
TEST_F(AnimationTest, AChildRebuiltUnderTheSamePathIsAnimatedAgain) {
    Animation* a = animated({slideClip(engine, "Slide", WrapMode::Loop)});
    a->play("Slide");
    run(0.25f);
    engine.destroyImmediate(bolt(rig)->gameObject());
    run(0.1f);
    engine.createObject("Bolt", rig->transform());
    run(0.15f);
    EXPECT_NEAR(boltZ(), -0.5f, 1e-4f);
}

}  // namespace

// Tracks of one clip with their own key times, interleaved with tracks that share them: each is
// sampled on its own keys (the key search is shared only between tracks whose times are equal).
TEST_F(AnimationTest, TracksWithTheirOwnKeyTimesAreSampledOnThem) {
    // Curves are numbered in the order their first key is added: Bolt position 0, Body position 1,
    // Leg rotation 2, Bolt scale 3. Bolt position and Leg have equal key times, while the other
    // two have their own.
    auto clip = std::make_unique<AnimationClip>("Mixed", WrapMode::Loop);
    clip->addPositionKey("Bolt", 0, {0, 0, 0});
    clip->addPositionKey("Bolt", 1, {0, 0, -1});
    clip->addPositionKey("Bolt", 2, {0, 0, 0});
    clip->addPositionKey("Body", 0, {0, 0, 0});
    clip->addPositionKey("Body", 0.5f, {2, 0, 0});
    clip->addEulerKey("Body/Leg", 0, {0, 0, 0});
    clip->addEulerKey("Body/Leg", 1, {0, 90, 0});
    clip->addEulerKey("Body/Leg", 2, {0, 0, 0});
    clip->addScaleKey("Bolt", 0.25f, {1, 1, 1});
    clip->addScaleKey("Bolt", 1.75f, {3, 3, 3});
    // Moving the unique_ptr below does not move the clip itself, so this reference stays valid.
    const AnimationClip& c = *clip;
    Animation* a = animated({static_cast<AnimationClip*>(engine.assets().add(std::move(clip)))});
    a->play("Mixed");
    Transform* body = rig->transform()->find("Body");
    Transform* leg = rig->transform()->find("Body/Leg");
    struct Case {
        float time, boltZ, bodyX, legYaw, boltScale;
    };
    // The scale runs from 1 to 3 between 0.25 and 1.75, so at 0.5 it is 1 + 2 * 0.25 / 1.5 =
    // 1.333. Body has no key after 0.5 and holds x 2 from there on.
    for (const Case& k : {Case{0.25f, -0.25f, 1, 22.5f, 1}, Case{0.5f, -0.5f, 2, 45, 1.333333f},
                          Case{1, -1, 2, 90, 2}, Case{1.5f, -0.5f, 2, 45, 2.666667f}, Case{1.9f, -0.1f, 2, 9, 3}}) {
        // setTime followed by sample() poses the rig at once, without a frame that would advance
        // the time.
        a->state("Mixed")->setTime(k.time);
        a->sample();
        EXPECT_NEAR(boltZ(), k.boltZ, 1e-5f) << k.time;
        EXPECT_NEAR(body->localPosition().x, k.bodyX, 1e-5f) << k.time;
        EXPECT_NEAR(leg->localEulerAngles().y, k.legYaw, 1e-3f) << k.time;
        EXPECT_NEAR(bolt(rig)->localScale().x, k.boltScale, 1e-5f) << k.time;
        // Index 1 is the Body position. Compared without a tolerance, as the component must give
        // just what the curve gives on its own.
        EXPECT_EQ(body->localPosition(), c.curves()[1].sampleVector(k.time)) << k.time;
    }
}

// A clip played alone at full weight is written straight to the bones; that must give the pose
// the blend gives (here the same clip added twice at half weight), to the bit.
// A mixer that has played each clip alone (so both are bound) blends them for the first time
// without allocating: the frame's list of touched bones has room from the binding on.
TEST_F(AnimationTest, AFirstBlendAfterClipsPlayedAloneAllocatesNothing) {
    // The local clip named run hides the fixture's run(); no frames are stepped here, and the
    // mixer is driven by hand.
    AnimationClip walk("Walk", WrapMode::Loop), run("Run", WrapMode::Loop);
    for (AnimationClip* c : {&walk, &run}) {
        c->addPositionKey("Bolt", 0, {0, 0, 0});
        c->addPositionKey("Bolt", 1, {0.3f, 0, 0});
        c->addEulerKey("Body/Leg", 0, {10, 0, 0});
        c->addEulerKey("Body/Leg", 1, {0, 40, 0});
    }
    GameObject* rig = makeRig();
    PoseMixer mixer;
    mixer.setRoot(rig->transform());
    // Warm-up: playing each clip alone binds it to the rig, and whatever that allocates happens
    // before the count is taken.
    for (AnimationClip* c : {&walk, &run}) {
        mixer.begin();
        mixer.add(*c, 0.2f, 1);
        mixer.apply();
    }
    const long before = test::allocationCount();
    mixer.begin();
    mixer.add(walk, 0.4f, 0.5f);
    mixer.add(run, 0.4f, 0.5f);
    mixer.apply();
    // The counter is read right after apply(), so the difference covers just the four mixer calls.
    EXPECT_EQ(test::allocationCount() - before, 0);
}

TEST_F(AnimationTest, AClipAloneGivesThePoseOfTheBlend) {
    AnimationClip clip("Sway", WrapMode::Loop);
    clip.addPositionKey("Bolt", 0, {0, 0, 0});
    clip.addPositionKey("Bolt", 1, {0.3f, -0.2f, -1});
    clip.addEulerKey("Body/Leg", 0, {10, 0, -5});
    clip.addEulerKey("Body/Leg", 1, {0, 170, 30});  // far enough apart to be slerped
    clip.addEulerKey("Body", 0, {0, 0, 0});
    // Only 4 degrees apart, so close rotations are covered as well as the wide turn of the leg.
    clip.addEulerKey("Body", 1, {0, -4, 0});
    clip.addScaleKey("Bolt", 0, {1, 1, 1});
    clip.addScaleKey("Bolt", 1, {2, 1, 0.5f});
    // Two equal rigs with a mixer each, so neither pose can leak into the other.
    GameObject* alone = makeRig();
    GameObject* blended = makeRig();
    PoseMixer one, two;
    one.setRoot(alone->transform());
    two.setRoot(blended->transform());
    for (float t : {0.f, 0.37f, 0.5f, 0.91f}) {
        one.begin();
        one.add(clip, t, 1);
        one.apply();
        two.begin();
        two.add(clip, t, 0.5f);
        two.add(clip, t, 0.5f);
        two.apply();
        for (const char* path : {"Bolt", "Body", "Body/Leg"}) {
            const Transform* a = alone->transform()->find(path);
            const Transform* b = blended->transform()->find(path);
            EXPECT_EQ(a->localPosition(), b->localPosition()) << path << " at " << t;
            EXPECT_EQ(a->localScale(), b->localScale()) << path << " at " << t;
            // Components are compared one by one, because an angle with a tolerance would hide
            // small differences between the two ways of writing a pose.
            const Quaternion qa = a->localRotation(), qb = b->localRotation();
            EXPECT_TRUE(qa.x == qb.x && qa.y == qb.y && qa.z == qb.z && qa.w == qb.w) << path << " at " << t;
        }
    }
    // Two tracks of one clip on the same property share it, alone as in any blend.
    AnimationClip twice("Twice", WrapMode::Loop);
    for (float z : {2.f, 4.f}) {
        // addCurve starts a second track for the same path and property, where addPositionKey
        // would extend the first.
        ClipCurve& c = twice.addCurve("Bolt", CurveProperty::Position);
        c.times = {0};
        c.vectors = {{0, 0, z}};
    }
    one.begin();
    one.add(twice, 0, 1);
    one.apply();
    // The two tracks average to (2 + 4) / 2 = 3. Writing them straight to the bone one after the
    // other would leave 4.
    EXPECT_FLOAT_EQ(bolt(alone)->localPosition().z, 3);
}
