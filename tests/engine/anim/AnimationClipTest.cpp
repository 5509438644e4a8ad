/*
 * Checks keyframe clips without running an engine. Clips built in code are sampled and have their
 * times wrapped, clip files are parsed from JSON text, and asset names are turned into file paths.
 * The refusal tests look at the error text as well as at the missing result.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClipFile.h"

using namespace hunt;

TEST(AnimationClip, PositionKeysInterpolateLinearlyAndHoldOutsideTheirRange) {
    AnimationClip clip("Slide");
    ASSERT_TRUE(clip.addPositionKey("Bolt", 0.5f, {0, 0, 0}));
    ASSERT_TRUE(clip.addPositionKey("Bolt", 1.5f, {2, 0, -4}));
    ASSERT_TRUE(clip.addPositionKey("Bolt", 2.f, {2, 1, -4}));
    // The three keys share a path and a property, so they land in one curve at index 0.
    const ClipCurve& c = clip.curves().at(0);
    struct Case {
        float t;
        Vector3 want;
    } cases[] = {
        {0.f, {0, 0, 0}},   {0.5f, {0, 0, 0}},      {1.f, {1, 0, -2}},
        {1.5f, {2, 0, -4}}, {1.75f, {2, 0.5f, -4}}, {9.f, {2, 1, -4}},
    };
    // Time 1 is half-way between the keys at 0.5 and 1.5, giving (1, 0, -2). Time 0 lies before
    // the first key and 9 after the last, so those two return the end keys unchanged.
    for (const Case& k : cases) {
        Vector3 v = c.sampleVector(k.t);
        EXPECT_NEAR(v.x, k.want.x, 1e-6f) << k.t;
        EXPECT_NEAR(v.y, k.want.y, 1e-6f) << k.t;
        EXPECT_NEAR(v.z, k.want.z, 1e-6f) << k.t;
    }
    EXPECT_FLOAT_EQ(clip.length(), 2.f);
    // The last key is at 2, so a key at 1 would go backward. Sampling relies on ascending times.
    EXPECT_FALSE(clip.addPositionKey("Bolt", 1.f, {})) << "keys out of order are refused";
}

TEST(AnimationClip, RotationKeysSlerp) {
    AnimationClip clip("Swing");
    clip.addEulerKey("Leg", 0, {0, 0, 0});
    clip.addEulerKey("Leg", 1, {0, 90, 0});
    const ClipCurve& c = clip.curves().at(0);
    // Rotations are compared by the angle between them, which needs one tolerance instead of four
    // component checks.
    EXPECT_NEAR(Quaternion::angle(c.sampleRotation(0.5f), Quaternion::euler(0, 45, 0)), 0, 0.05f);
    EXPECT_NEAR(Quaternion::angle(c.sampleRotation(0.25f), Quaternion::euler(0, 22.5f, 0)), 0,
                0.05f);
    EXPECT_NEAR(Quaternion::angle(c.sampleRotation(3), Quaternion::euler(0, 90, 0)), 0, 0.05f);
}

TEST(AnimationClip, WrapModesMapStateTimeToClipTime) {
    AnimationClip clip("C");
    // Only the key times matter here: 0 and 2 make the clip 2 long.
    clip.addPositionKey("", 0, {});
    clip.addPositionKey("", 2, {});
    struct Case {
        WrapMode mode;
        float time;
        float want;
    } cases[] = {
        {WrapMode::Once, 2.5f, 2},        {WrapMode::ClampForever, 7, 2},
        {WrapMode::Loop, 2.5f, 0.5f},     {WrapMode::Loop, 4.f, 0},
        {WrapMode::PingPong, 2.5f, 1.5f}, {WrapMode::PingPong, 4.5f, 0.5f},
    };
    // Loop subtracts whole lengths, so 2.5 becomes 0.5 and exactly 4 becomes 0, not 2. PingPong
    // repeats every 4: 2.5 is on the way back at 4 - 2.5 = 1.5, and 4.5 is 0.5 into the next
    // forward pass.
    for (const Case& k : cases)
        EXPECT_NEAR(clip.wrapTime(k.time, k.mode), k.want, 1e-5f)
            << static_cast<int>(k.mode) << " at " << k.time;
}

TEST(AnimationClipFile, ReadsCurvesLengthAndWrapMode) {
    std::string error;
    auto clip = AnimationClipFile::parse(R"({"length": 3, "wrapMode": "PingPong", "curves": [
        {"path": "A/B", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [2, 2, 2]}]},
        {"path": "A", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0.7071068, 0.7071068]}]}]})",
                                         "t.json", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    // The last key is at 1, so the length given in the file wins over the one the keys would give.
    EXPECT_FLOAT_EQ(clip->length(), 3);
    ASSERT_EQ(clip->curves().size(), 2u);
    EXPECT_EQ(clip->curves()[0].path, "A/B");
    EXPECT_EQ(clip->curves()[0].property, CurveProperty::Scale);
    EXPECT_NEAR(clip->curves()[0].sampleVector(0.5f).y, 1.5f, 1e-6f);
    // File rotations are quaternions in x, y, z, w order; 0.7071068 in z and w is 90 degrees about
    // z.
    EXPECT_NEAR(Quaternion::angle(clip->curves()[1].sampleRotation(0), Quaternion::euler(0, 0, 90)),
                0, 0.05f);
}

TEST(AnimationClipFile, RefusesMalformedFilesWithAReason) {
    // The reason is a piece of the expected error text, and an empty reason marks input that must
    // be accepted.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"curves": []})", ""},  // no curves is a valid, empty clip
        {R"({"wrapMode": "Bounce", "curves": []})", "wrapMode"},
        {R"({"wrapMode": "Loop"})", "\"curves\""},
        {R"({"curves": [{"path": "B", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "curve 0 (\"B\"): property"},
        {R"({"curves": [{"path": "B", "property": "position", "keys": []}]})", "non-empty"},
        {R"({"curves": [{"path": "B", "property": "position", "keys": [{"time": 1, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]})",
         "key 1: times"},
        {R"({"curves": [{"path": "B", "property": "position", "keys": [{"time": 0, "value": [0, 0]}]}]})",
         "key 0: value"},
        {R"({"curves": [{"path": "B", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]}]}]})",
         "zero quaternion"},
        {R"({"length": -1, "curves": []})", "length"},
        // Found by the animation fuzz target: a path that is no text threw out of the reader.
        {R"({"curves": [{"path": [], "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "path must be text"},
    };
    for (const Case& k : cases) {
        std::string error;
        auto clip = AnimationClipFile::parse(k.text, "clip.json", error);
        if (*k.reason == 0) {
            EXPECT_TRUE(clip) << k.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(clip) << k.text;
        // A refusal has to name the file as well as the cause, so that a broken asset can be found
        // from the message alone.
        EXPECT_NE(error.find("clip.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.reason), std::string::npos) << k.text << " -> " << error;
    }
}

TEST(AnimationClipFile, AssetNamesStayInsideTheAnimFolder) {
    // An empty file means the name must be refused.
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Bolt", "data/anim/Bolt.json"},
        {"rifle/Bolt", "data/anim/rifle/Bolt.json"},
        {"../secret", ""},
        {"a/../../b", ""},
        {"/etc/passwd", ""},
        {"a\\b", ""},
        {"", ""},
        {"a//b", ""},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_EQ(AnimationClipFile::fileFor("data", "anim", k.name, error), k.file) << k.name;
        // A refused name has to come with an error, since the empty path alone does not tell the
        // caller why.
        if (!*k.file) {
            EXPECT_FALSE(error.empty());
        }
    }
}
