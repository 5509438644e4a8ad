// The play log keeps every play it has room for, gives way oldest first when full and says so once;
// playing, stopping and pausing on the null device allocate nothing once a clip's name is known.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "tests/support/CountingAllocator.h"

using namespace hunt;

namespace {

std::vector<std::string> warningsAboutTheLog() {
    std::vector<std::string> out;
    for (std::string& line : Log::takeRecent())
        if (line.find("play log") != std::string::npos) out.push_back(std::move(line));
    return out;
}

TEST(PlayLog, KeepsPlaysOldestFirstAndGivesWayWhenFull) {
    PlayLog log(3);
    Log::takeRecent();
    log.add("call_deer", 0.5, 0.9f, 0.7f, false, true, 4);
    log.add("a_clip_name_longer_than_short_strings", 1.0, 1, 1, true, false, 5);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "call_deer");
    EXPECT_DOUBLE_EQ(log[0].time, 0.5);
    EXPECT_FLOAT_EQ(log[0].pitch, 0.9f);
    EXPECT_FLOAT_EQ(log[0].volume, 0.7f);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_TRUE(log[0].loop);
    EXPECT_EQ(log[0].source, 4u);
    EXPECT_EQ(log.back().clip, "a_clip_name_longer_than_short_strings");
    EXPECT_TRUE(log.back().oneShot);
    EXPECT_TRUE(warningsAboutTheLog().empty());

    // Two more than it holds: the first two give way, and one line says so.
    for (int i = 2; i < 5; ++i) log.add("bite", i, 1, 1, true, false, AudioSourceId(i));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.dropped(), 2u);
    std::vector<double> times;
    for (const AudioPlayRecord& r : log) times.push_back(r.time);
    EXPECT_EQ(times, (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(warningsAboutTheLog().size(), 1u);

    // Cleared, it fills from empty again and reports the next overflow afresh.
    log.clear();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(log.dropped(), 0u);
    for (int i = 0; i < 4; ++i) log.add("bark", i, 1, 1, true, false, 1);
    EXPECT_EQ(log[0].time, 1);
    EXPECT_EQ(log.back().time, 3);
    EXPECT_EQ(warningsAboutTheLog().size(), 1u);
}

TEST(PlayLog, TheNullDeviceKeepsItsCapacityFromTheOptions) {
    AudioDeviceOptions o;
    o.output = AudioOutput::Null;
    o.playLogCapacity = 2;
    AudioDevice device(o);
    auto s = device.createSource();
    device.setClip(s, std::make_shared<const AudioClip>(test::sineClip("hum", 220, 1, 8000)));
    for (int i = 0; i < 3; ++i) {
        device.play(s);
        device.update(0.1);
    }
    EXPECT_EQ(device.playLog().capacity(), 2u);
    EXPECT_EQ(device.playLog().size(), 2u);
    EXPECT_EQ(device.playLog().dropped(), 1u);
    EXPECT_NEAR(device.playLog()[0].time, 0.1, 1e-9);
    Log::takeRecent();
}

// A bitten player's hit sound, over and over: one-shots laid over a playing source, some
// overlapping, through a pause, with the log full and giving way. Only the first play of each clip
// (its name) and the log's one line about being full may allocate: both come before the count.
TEST(PlayLog, PlaysOnTheNullDeviceAllocateNothing) {
    AudioDeviceOptions o;
    o.output = AudioOutput::Null;
    o.playLogCapacity = 64;
    AudioDevice device(o);
    auto player = device.createSource();
    auto bear = device.createSource();
    const auto hit = std::make_shared<const AudioClip>(test::sineClip("player_hit_sound_of_a_long_name", 300, 0.4f, 8000));
    const auto growl = std::make_shared<const AudioClip>(test::sineClip("growl", 120, 2, 8000));
    device.setClip(bear, growl);
    device.setLoop(bear, true);
    device.play(bear);
    for (int i = 0; i < 70; ++i) {
        device.playOneShot(player, hit);
        device.update(0.5);
    }
    ASSERT_GT(device.playLog().dropped(), 0u);
    Log::takeRecent();

    const long before = test::allocationCount();
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 10 == 0) device.playOneShot(player, hit, 0.8f);
        if (frame % 45 == 0) device.playOneShot(bear, hit);
        if (frame % 200 == 0) device.play(bear);
        if (frame == 300) device.setPaused(true);
        if (frame == 320) device.setPaused(false);
        if (frame == 400) device.stop(player);
        device.setPosition(bear, Vector3(float(frame) * 0.01f, 0, 5));
        device.setListener(Vector3(0, 1.7f, 0), Quaternion());
        device.update(1.0 / 60);
    }
    const long counted = test::allocationCount() - before;
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(device.playLog().size(), 64u);
    EXPECT_EQ(device.playLog().back().clip, "player_hit_sound_of_a_long_name");
    EXPECT_TRUE(device.isPlaying(bear));
    EXPECT_TRUE(warningsAboutTheLog().empty());
}

}  // namespace
