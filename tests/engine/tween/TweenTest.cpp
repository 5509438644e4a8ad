/*
 * Steps a real engine through frames of chosen length and checks where tweens have put an object,
 * how many are still running and which callbacks fired. Tests start tweens through the static
 * Tween calls, advance them with run or engine.frame, then read the transform. Moves, turns and
 * scalings each hold a channel of their own on an object, and a new tween takes over the channel
 * it needs. Many expected values depend on the exact number of frames, so durations and steps have
 * to be changed together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FileLoaders.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

using namespace hunt;

namespace {

// Compares orientations rather than Euler numbers, so it does not matter which set of angles
// describes the same turn.
float angleTo(Quaternion q, Vector3 euler) {
    return Quaternion::angle(q, Quaternion::euler(euler));
}

class TweenTest : public ::testing::Test {
protected:
    // The tween types and file loaders are set up before the scene file is loaded, and the object
    // is created after it. A failed load is reported with EXPECT because gtest's ASSERT macros
    // cannot be used in a constructor.
    TweenTest() {
        registerTweenTypes();
        installFileLoaders(engine);
        EXPECT_TRUE(engine.scenes().loadNow(HUNT_TEST_FIXTURES "/empty.json"));
        obj = engine.createObject("Camera");
    }
    void run(float seconds, float dt) {
        // Rounds up to whole frames, so more time than asked may pass: 0.95 s at 0.07 gives 13.57,
        // hence 14 frames. The small subtraction keeps a quotient that lands just above a whole
        // number from adding a frame.
        int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
    // Relies on a repeated install handing back the system already in use, since the counts must
    // include tweens started through Tween.
    TweenSystem& tweens() { return TweenSystem::install(engine); }

    Engine engine;
    GameObject* obj = nullptr;
};

// Positions, scales and rotations are compared without a tolerance, so the last step has to land
// on the target itself. Each kind runs with three eases on the same object, which is why the start
// pose is set again on every pass.
TEST_F(TweenTest, EveryKindEndsExactlyOnItsTarget) {
    struct Case {
        const char* name;
        std::function<TweenHandle(GameObject*)> start;
        std::function<void(Transform*)> check;
    } cases[] = {
        {"moveTo",
         [](GameObject* o) {
             return Tween::moveTo(o, {1.1f, -0.9f, 3}, 1);
         },
         [](Transform* t) { EXPECT_EQ(t->position(), Vector3(1.1f, -0.9f, 3)); }},
        {"moveToLocal",
         [](GameObject* o) {
             return Tween::moveToLocal(o, {0.3f, -0.9f, 3}, 1);
         },
         [](Transform* t) { EXPECT_EQ(t->localPosition(), Vector3(0.3f, -0.9f, 3)); }},
        {"scaleTo",
         [](GameObject* o) {
             return Tween::scaleTo(o, {2, -0.9f, 3}, 1);
         },
         [](Transform* t) { EXPECT_EQ(t->localScale(), Vector3(2, -0.9f, 3)); }},
        {"rotateTo",
         [](GameObject* o) {
             return Tween::rotateTo(o, {10, 200, 0}, 1);
         },
         [](Transform* t) { EXPECT_EQ(t->rotation(), Quaternion::euler(10, 200, 0)); }},
        {"rotateToLocal",
         [](GameObject* o) {
             return Tween::rotateToLocal(o, {0, -45, 30}, 1);
         },
         [](Transform* t) { EXPECT_EQ(t->localRotation(), Quaternion::euler(0, -45, 30)); }},
        {"lookTo",
         [](GameObject* o) {
             return Tween::lookTo(o, {5, 0, 5}, 1);
         },
         [](Transform* t) {
             // The look direction is derived from the rotation, so this one check allows a small
             // angle.
             EXPECT_NEAR(Vector3::angle(t->forward(), Vector3(5, 0, 5) - t->position()), 0, 0.01f);
         }},
    };
    const Ease eases[] = {Ease::Linear, Ease::InOutCubic, Ease::OutSine};
    for (const Case& k : cases)
        for (Ease e : eases) {
            SCOPED_TRACE(testing::Message() << k.name << " ease " << static_cast<int>(e));
            // Starts from which plain interpolation would miss the target by a rounding step.
            obj->transform()->setPositionAndRotation({0, 0.7f, -3.3f}, Quaternion::euler(0, 30, 0));
            obj->transform()->setLocalScale({0.7f, 0.7f, 0.7f});
            bool done = false;
            // The callback holds a reference to a local of this pass, so the tween has to finish
            // before the pass ends.
            k.start(obj).ease(e).onComplete([&] { done = true; });
            run(0.95f, 0.07f);  // 14 frames: 0.98 s, not yet
            EXPECT_FALSE(done);
            EXPECT_TRUE(Tween::isTweening(obj));
            // The fifteenth frame brings the time to 1.05 s, past the duration of 1; the overshoot
            // must not carry the object beyond its target.
            engine.frame(0.07f);
            EXPECT_TRUE(done);
            EXPECT_FALSE(Tween::isTweening(obj));
            k.check(obj->transform());
        }
}

TEST_F(TweenTest, LinearAndEasedProgressInBetween) {
    // Expected value of each curve at half time. InCubic gives 0.5 cubed, 0.125, and OutCubic
    // mirrors it as 1 - 0.125 = 0.875; InSine gives 1 - cos(45 degrees), about 0.293.
    struct Case {
        Ease ease;
        float atHalf;
    } cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InSine, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.ease));
        EXPECT_EQ(applyEase(k.ease, 0), 0.f);
        EXPECT_NEAR(applyEase(k.ease, 1), 1.f, 1e-6f);
        EXPECT_NEAR(applyEase(k.ease, 0.5f), k.atHalf, 1e-5f);
        // Walks the curve in steps of 0.05 to check that it never falls, with a margin for
        // rounding.
        for (float t = 0.05f; t < 1; t += 0.05f)
            EXPECT_LE(applyEase(k.ease, t - 0.05f), applyEase(k.ease, t) + 1e-6f) << t;

        obj->transform()->setPosition({0, 0, 0});
        Tween::moveTo(obj, {0, 0, 8}, 1).ease(k.ease);
        // Ten frames reach half the duration, so the object has covered the curve's share of 8: z
        // is 1 for InCubic and 7 for OutCubic.
        run(0.5f, 0.05f);
        EXPECT_NEAR(obj->transform()->position().z, 8 * k.atHalf, 1e-3f);
        Tween::stop(obj);
    }
}

// The parent is shifted, turned and scaled, so the world target differs from the local one: (10,
// 0, -4) corresponds to local (2, -0.5, 3.5). Passing through the parent costs some rounding,
// hence the tolerances.
TEST_F(TweenTest, WorldMoveOfAChildEndsOnTheWorldPoint) {
    GameObject* parent = engine.createObject("Rig");
    parent->transform()->setPositionAndRotation({3, 1, 0}, Quaternion::euler(0, 90, 0));
    parent->transform()->setLocalScale({2, 2, 2});
    obj->transform()->setParent(parent->transform(), false);
    Tween::moveTo(obj, {10, 0, -4}, 0.5f);
    run(0.5f, 0.1f);
    Vector3 p = obj->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, -4, 1e-4f);
}

TEST_F(TweenTest, ChannelsRunTogetherAndASecondTweenReplacesTheFirstOnItsChannel) {
    int firstDone = 0, secondDone = 0, turnDone = 0;
    Tween::moveTo(obj, {4, 0, 0}, 1).onComplete([&] { ++firstDone; });
    Tween::rotateTo(obj, {0, 90, 0}, 1).onComplete([&] { ++turnDone; });
    Tween::scaleTo(obj, {3, 3, 3}, 1);
    run(0.5f, 0.1f);
    EXPECT_NEAR(obj->transform()->position().x, 2, 1e-4f);
    EXPECT_NEAR(angleTo(obj->transform()->rotation(), {0, 45, 0}), 0, 0.05f);
    EXPECT_NEAR(obj->transform()->localScale().x, 2, 1e-4f);
    EXPECT_EQ(tweens().count(), 3u);

    // Replaces the move from where the object is now; the turn goes on.
    Tween::moveTo(obj, {2, 0, 5}, 1).onComplete([&] { ++secondDone; });
    // Still three: the new move took the place of the old one instead of joining it.
    EXPECT_EQ(tweens().count(), 3u);
    run(0.5f, 0.1f);
    EXPECT_EQ(turnDone, 1);
    // Half of the way from z 0 to 5, as the second move has had 0.5 s of its own.
    EXPECT_NEAR(obj->transform()->position().z, 2.5f, 1e-4f);
    // lookTo shares the rotation channel with rotateTo.
    Tween::rotateTo(obj, {0, 180, 0}, 1);
    // Takes over from the turn started just above before that has run a frame. The object stays on
    // x 2, so the point lies straight ahead along z and the final rotation is zero.
    Tween::lookTo(obj, {2, 0, 100}, 0.5f);
    run(0.5f, 0.1f);
    EXPECT_EQ(obj->transform()->position(), Vector3(2, 0, 5));
    EXPECT_NEAR(angleTo(obj->transform()->rotation(), {0, 0, 0}), 0, 0.05f);
    // Long enough for the replaced tweens to have ended, had they still been running.
    run(1, 0.1f);
    EXPECT_EQ(firstDone, 0) << "a replaced tween never completes";
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(tweens().count(), 0u);
}

// Covers both ways of losing an object: the one being tweened, and the one a look tween follows
// while its own object lives on.
TEST_F(TweenTest, ADestroyedTargetEndsItsTweensWithoutCallbacks) {
    GameObject* deer = engine.createObject("Deer");
    bool called = false;
    Tween::moveTo(obj, {0, 0, 10}, 1).onComplete([&] { called = true; });
    Tween::rotateTo(obj, {0, 90, 0}, 1);
    TweenHandle follow = Tween::lookTo(engine.createObject("Scope"), deer->transform(), 1);
    run(0.3f, 0.1f);
    engine.destroy(obj);
    engine.destroy(deer);  // what the scope follows
    engine.frame(0.1f);    // destruction lands at the end of this frame
    engine.frame(0.1f);
    EXPECT_FALSE(follow.isActive());
    EXPECT_EQ(tweens().count(), 0u);
    // Runs past the time at which the move would have completed, so a late callback would show.
    run(1, 0.1f);
    EXPECT_FALSE(called);
    // Null objects are accepted: stop does nothing visible, and a start returns a handle that is
    // not active.
    Tween::stop(nullptr);
    EXPECT_FALSE(Tween::moveTo(nullptr, {}, 1).isActive());
}

TEST_F(TweenTest, ZeroDurationLandsAtOnceAndTimeCountsFromTheNextFrame) {
    int done = 0;
    Tween::moveTo(obj, {1, 2, 3}, 0).onComplete([&] { ++done; });
    Tween::scaleTo(obj, {2, 2, 2}, -5);  // a negative duration is taken as zero
    engine.frame(0.02f);
    EXPECT_EQ(obj->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(obj->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(done, 1);
    // A second frame shows that the callback is not repeated.
    engine.frame(0.02f);
    EXPECT_EQ(done, 1);

    // Started from an update, a tween does not count the time of the frame it started in.
    struct Starter : Component {
        HUNT_COMPONENT(Starter)
    public:
        void update() override {
            // Without the flag each update would start the move again and it would never progress.
            if (!started) Tween::moveTo(gameObject(), {0, 0, 1}, 0.2f);
            started = true;
        }
        bool started = false;
    };
    GameObject* mover = engine.createObject("Mover");
    mover->addComponent<Starter>();
    // The tween starts during this frame and stays at 0. The next frame counts 0.1 of 0.2 s,
    // giving 0.5, and the third reaches the end.
    engine.frame(0.1f);
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 0));
    engine.frame(0.1f);
    EXPECT_NEAR(mover->transform()->position().z, 0.5f, 1e-5f);
    engine.frame(0.1f);
    EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 1));
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDelays) {
    Tween::moveTo(obj, {0, 0, 1}, 1);
    GameObject* other = engine.createObject("Other");
    Tween::moveTo(other, {0, 0, 1}, 1).delay(0.5f);
    run(0.3f, 0.1f);
    Time::setTimeScale(0);
    // Fifty frames with no game time: the first move stays at 0.3, and the second keeps the 0.2 s
    // left of its delay.
    run(5, 0.1f);
    EXPECT_NEAR(obj->transform()->position().z, 0.3f, 1e-4f);
    EXPECT_EQ(other->transform()->position(), Vector3(0, 0, 0));
    Time::setTimeScale(2);
    run(0.35f, 0.05f);  // 0.7 game seconds
    EXPECT_EQ(obj->transform()->position(), Vector3(0, 0, 1));
    // Of the 0.7 game seconds, 0.2 finish the delay and 0.5 go into the move.
    EXPECT_NEAR(other->transform()->position().z, 0.5f, 1e-4f);
}

TEST_F(TweenTest, ADelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    bool done = false;
    Tween::moveTo(obj, {10, 0, 0}, 1).delay(0.5f).onComplete([&] { done = true; });
    run(0.3f, 0.1f);
    EXPECT_EQ(obj->transform()->position(), Vector3(0, 0, 0));
    obj->transform()->setPosition({6, 0, 0});  // moved by game code during the wait
    run(0.7f, 0.1f);                           // 0.5 s into the move
    // Half of the way from 6 to 10. A start taken when the tween was created would give 5 instead.
    EXPECT_NEAR(obj->transform()->position().x, 8, 1e-4f);
    run(0.5f, 0.1f);
    EXPECT_TRUE(done);
    EXPECT_EQ(obj->transform()->position(), Vector3(10, 0, 0));
}

TEST_F(TweenTest, ACompletionCallbackMayChainAndStopLeavesTheObjectWhereItIs) {
    std::vector<int> order;
    Tween::moveTo(obj, {1, 0, 0}, 0.2f).onComplete([&] {
        order.push_back(1);
        // Started while the finished move is still reporting, on the same channel, so clearing
        // away the old tween must not take the new one with it.
        Tween::moveTo(obj, {1, 1, 0}, 0.2f).onComplete([&] { order.push_back(2); });
    });
    run(0.2f, 0.1f);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_TRUE(Tween::isTweening(obj)) << "the chained move runs on the same channel";
    run(0.3f, 0.1f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(obj->transform()->position(), Vector3(1, 1, 0));

    bool called = false;
    TweenHandle h = Tween::moveTo(obj, {9, 9, 9}, 1).onComplete([&] { called = true; });
    run(0.1f, 0.1f);
    // A tenth of the way from (1, 1, 0) to (9, 9, 9). Stopping must neither jump to the target nor
    // go back to the start, even after the full duration has passed.
    Vector3 where = obj->transform()->position();
    Tween::stop(obj);
    EXPECT_FALSE(h.isActive());
    run(1, 0.1f);
    EXPECT_EQ(obj->transform()->position(), where);
    EXPECT_FALSE(called);
}

}  // namespace
