/*
 * Drives an AudioDevice on the null output by hand: the seconds passed to update() move its clock,
 * so play times and the ends of voices are plain sums and no test has to wait. One test reads the
 * play log back, the other follows a voice through pitch, pause, loop and stop.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"

using namespace hunt;

namespace {
std::shared_ptr<const AudioClip> clipOf(const char* name, float seconds) {
    return std::make_shared<const AudioClip>(test::sineClip(name, 440, seconds, 8000));
}
}  // namespace

TEST(NullAudio, LogsWhatWasPlayedWithTimePitchAndVolume) {
    AudioDeviceOptions o;
    o.output = AudioOutput::Null;
    AudioDevice device(o);
    auto rifle = device.createSource();
    device.setClip(rifle, clipOf("gunshot_medium", 1.0f));
    device.setVolume(rifle, 0.8f);
    device.update(0.25);
    device.setPitch(rifle, 0.1f);
    device.play(rifle);
    device.update(0.5);
    // The logged volume is the source's times the one-shot's own, 0.8 * 0.5 = 0.4, and the logged
    // time is the sum of the updates so far, 0.25 + 0.5 = 0.75.
    device.playOneShot(rifle, clipOf("bolt_open", 0.3f), 0.5f);

    const auto& log = device.playLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clip, "gunshot_medium");
    EXPECT_DOUBLE_EQ(log[0].time, 0.25);
    EXPECT_FLOAT_EQ(log[0].pitch, 0.1f);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_EQ(log[0].source, rifle);
    EXPECT_EQ(log[1].clip, "bolt_open");
    EXPECT_DOUBLE_EQ(log[1].time, 0.75);
    EXPECT_FLOAT_EQ(log[1].volume, 0.4f);
    EXPECT_TRUE(log[1].oneShot);
}

TEST(NullAudio, VoicesKeepTimeByPitchAndPause) {
    AudioDeviceOptions o;
    o.output = AudioOutput::Null;
    AudioDevice device(o);
    auto s = device.createSource();
    device.setClip(s, clipOf("call_deer", 1.0f));
    device.setPitch(s, 0.5f);
    device.play(s);
    device.update(1.5);  // 0.75 s of the clip
    EXPECT_TRUE(device.isPlaying(s));
    device.setPaused(true);
    // Unpaused, these ten seconds would run far past the end of the clip; paused, they must leave
    // the position at 0.75 s.
    device.update(10);
    EXPECT_TRUE(device.isPlaying(s));
    device.setPaused(false);
    device.update(0.6);  // 1.05 s: over
    EXPECT_FALSE(device.isPlaying(s));

    device.setLoop(s, true);
    device.play(s);
    // Five seconds at pitch 0.5 are 2.5 s of a 1 s clip, so only the loop keeps the voice going
    // until stop().
    device.update(5);
    EXPECT_TRUE(device.isPlaying(s));
    device.stop(s);
    EXPECT_FALSE(device.isPlaying(s));
}
