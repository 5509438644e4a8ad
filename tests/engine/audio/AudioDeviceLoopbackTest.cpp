/*
 * Plays generated sine tones through an AudioDevice and judges the result by measuring samples:
 * the peak, the time of the last audible frame, and the strength of one frequency in one channel.
 * With the loopback output, sound advances by the frames asked of render(), so a test decides how
 * much time passes between two calls. A source is created, given its clip and settings, played,
 * and then rendered. The last two tests leave loopback: one records through update() and reads the
 * WAV file back, the other asks for outputs that cannot be opened and expects the null one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"

using namespace hunt;

namespace {

// Shared by the device and the generated clips, so at pitch 1 one clip frame lasts one output
// frame and soundEnd() can turn frames into seconds.
constexpr int kRate = 48000;

AudioDeviceOptions loopback() {
    AudioDeviceOptions o;
    o.output = AudioOutput::Loopback;
    o.sampleRate = kRate;
    return o;
}

float peakOf(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

// Seconds from the start of the buffer to the last frame louder than the threshold.
double soundEnd(const std::vector<float>& stereo, float threshold = 0.01f) {
    // The index is tested before it is decremented, so an empty buffer skips the loop and gives 0,
    // as a silent one does. Halving drops the channel: sample 48001 is the right half of frame
    // 24000, which is 0.5 s.
    for (size_t i = stereo.size(); i-- > 0;)
        if (std::fabs(stereo[i]) > threshold) return double(i / 2) / kRate;
    return 0;
}

std::shared_ptr<const AudioClip> tone(float freq, float seconds) {
    return std::make_shared<const AudioClip>(test::sineClip("tone" + std::to_string(int(freq)), freq, seconds, kRate));
}

}  // namespace

TEST(AudioDeviceLoopback, PlayedClipIsHeardAndEndsOnTime) {
    AudioDevice device(loopback());
    ASSERT_EQ(device.output(), AudioOutput::Loopback);
    // render() counts frames but returns interleaved stereo: 4800 frames give 9600 floats.
    EXPECT_TRUE(device.render(kRate / 10).size() == size_t(kRate / 10) * 2);
    EXPECT_EQ(peakOf(device.render(kRate / 10)), 0.0f);

    auto source = device.createSource();
    device.setClip(source, tone(440, 0.5f));
    device.play(source);
    EXPECT_TRUE(device.isPlaying(source));
    const auto out = device.render(kRate);
    EXPECT_GT(peakOf(out), 0.1f);
    // Stride 2 with offset 0 picks the left channel out of the interleaved mix; offset 1 would
    // pick the right.
    EXPECT_GT(test::toneLevel(out, 2, 0, 440, kRate), 0.05f);
    EXPECT_NEAR(soundEnd(out), 0.5, 0.01);
    EXPECT_FALSE(device.isPlaying(source));
}

TEST(AudioDeviceLoopback, PitchChangesHowLongAClipPlays) {
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        AudioDevice device(loopback());
        auto source = device.createSource();
        device.setClip(source, tone(440, 0.5f));
        device.setPitch(source, pitch);
        device.play(source);
        // Long enough for the slowest case: at pitch 0.5 the half-second clip lasts 1 s, at pitch
        // 2 it lasts 0.25 s.
        const auto out = device.render(kRate * 3 / 2);
        EXPECT_NEAR(soundEnd(out), 0.5 / pitch, 0.01) << "pitch " << pitch;
    }
}

TEST(AudioDeviceLoopback, PauseSilencesAndResumesWhereItWas) {
    AudioDevice device(loopback());
    auto source = device.createSource();
    device.setClip(source, tone(440, 1.0f));
    device.play(source);
    device.render(kRate / 4);
    device.setPaused(true);
    const auto held = device.render(kRate / 2);
    // Let the mixer's own short fade pass before asking for silence.
    EXPECT_LT(peakOf(std::vector<float>(held.begin() + 2 * 1024, held.end())), 1e-4f);
    // Paused still counts as playing, so silence alone does not mean that a source has finished.
    EXPECT_TRUE(device.isPlaying(source));

    // A source played during the pause waits for its end.
    auto late = device.createSource();
    device.setClip(late, tone(1000, 0.2f));
    device.play(late);
    EXPECT_LT(peakOf(device.render(kRate / 10)), 1e-4f);
    EXPECT_TRUE(device.isPlaying(late));

    device.setPaused(false);
    const auto after = device.render(kRate);
    // 0.25 s had played, so 0.75 s remain.
    EXPECT_NEAR(soundEnd(after), 0.75, 0.01);
    // The slice holds 9600 frames, the first 0.2 s and the whole length of the late clip. Finding
    // its tone there shows that the 0.1 s rendered during the pause used none of it up.
    EXPECT_GT(test::toneLevel(std::vector<float>(after.begin(), after.begin() + kRate / 5 * 2), 2, 0, 1000, kRate), 0.05f);
}

TEST(AudioDeviceLoopback, OneShotPlaysOverTheSourceWithoutCuttingIt) {
    AudioDevice device(loopback());
    auto source = device.createSource();
    device.setClip(source, tone(440, 2.0f));
    device.setLoop(source, true);
    device.play(source);
    device.render(kRate / 10);
    device.playOneShot(source, tone(1500, 0.3f));
    device.playOneShot(source, tone(2500, 0.3f), 0.5f);
    // Renders 0.2 s, which stays inside the 0.3 s shots, so all three tones can be measured over
    // the full buffer.
    const auto both = device.render(kRate / 5);
    EXPECT_GT(test::toneLevel(both, 2, 0, 440, kRate), 0.05f);
    EXPECT_GT(test::toneLevel(both, 2, 0, 1500, kRate), 0.05f);
    // This shot was started at half volume, hence the lower bound.
    EXPECT_GT(test::toneLevel(both, 2, 0, 2500, kRate), 0.02f);
    EXPECT_TRUE(device.isPlaying(source));
    // One voice for the source's own clip and one for each of the two shots.
    EXPECT_EQ(device.voicesInUse(), 3u);

    // The shots end and their voices come back; the looping clip plays on.
    device.render(kRate / 2);
    device.update(0.5);
    EXPECT_EQ(device.voicesInUse(), 1u);
    const auto later = device.render(kRate / 5);
    EXPECT_GT(test::toneLevel(later, 2, 0, 440, kRate), 0.05f);
    EXPECT_LT(test::toneLevel(later, 2, 0, 1500, kRate), 0.005f);

    // Stop silences the source and every shot over it.
    device.playOneShot(source, tone(1500, 1.0f));
    device.stop(source);
    EXPECT_FALSE(device.isSounding(source));
    // Measured from the very first sample, without skipping a fade as the pause test does, so the
    // limit is looser than there.
    EXPECT_LT(peakOf(std::vector<float>(device.render(kRate / 5))), 0.05f);
}

TEST(AudioDeviceLoopback, PlacedSourcesPanAroundTheListener) {
    struct Case {
        Vector3 source;
        Quaternion listener;
        float blend;
        int louder;  // 0 left, 1 right, -1 even
    };
    const Case cases[] = {
        {{5, 0, 0}, Quaternion::identity(), 1, 1},
        {{-5, 0, 0}, Quaternion::identity(), 1, 0},
        {{5, 0, 0}, Quaternion::euler(0, 180, 0), 1, 0},  // turned round, the right is on the left
        {{0, 0, 5}, Quaternion::euler(0, 90, 0), 1, 0},   // facing +x, ahead (+z) is on the left
        {{5, 0, 0}, Quaternion::identity(), 0, -1},       // 2D: centred whatever the position
    };
    for (const Case& c : cases) {
        AudioDevice device(loopback());
        device.setListener({0, 0, 0}, c.listener);
        auto source = device.createSource();
        device.setClip(source, tone(440, 0.3f));
        device.setSpatialBlend(source, c.blend);
        device.setPosition(source, c.source);
        device.play(source);
        const auto out = device.render(kRate / 5);
        const float left = test::toneLevel(out, 2, 0, 440, kRate), right = test::toneLevel(out, 2, 1, 440, kRate);
        // Guards the even case below: two silent channels would be equal and pass it without any
        // sound.
        ASSERT_GT(left + right, 0.01f);
        if (c.louder == 1) {
            EXPECT_GT(right, left * 2) << c.source.x << "," << c.source.z;
        } else if (c.louder == 0) {
            EXPECT_GT(left, right * 2) << c.source.x << "," << c.source.z;
        } else {
            // The tolerance scales with the total level, so the check does not depend on how loud
            // the mix is.
            EXPECT_NEAR(left, right, 0.05f * (left + right));
        }
    }

    // Farther away is quieter.
    auto levelAt = [](float distance) {
        // A new device for each distance keeps the first tone out of the second measurement.
        AudioDevice device(loopback());
        auto source = device.createSource();
        device.setClip(source, tone(440, 0.3f));
        device.setSpatialBlend(source, 1);
        device.setPosition(source, {0, 0, distance});
        device.play(source);
        const auto out = device.render(kRate / 5);
        return test::toneLevel(out, 2, 0, 440, kRate);
    };
    EXPECT_GT(levelAt(2), levelAt(20) * 4);
}

TEST(AudioDevice, WavFileOutputRecordsTheMix) {
    test::ScratchDir dir("out");
    const std::string path = dir.file("mix.wav");
    {
        // The inner block destroys the device before the file is read back.
        AudioDeviceOptions o;
        o.output = AudioOutput::WavFile;
        o.wavPath = path;
        o.sampleRate = kRate;
        AudioDevice device(o);
        ASSERT_EQ(device.output(), AudioOutput::WavFile);
        auto source = device.createSource();
        device.setClip(source, tone(440, 0.25f));
        device.play(source);
        // The recording advances by update() here, not render(): 30 steps of 1/60 s make 0.5 s, or
        // 24000 frames.
        for (int frame = 0; frame < 30; ++frame) device.update(1.0 / 60);
    }
    const AudioClip mix = WavFile::read(path);
    EXPECT_EQ(mix.channels(), 2);
    EXPECT_EQ(mix.sampleRate(), kRate);
    EXPECT_EQ(mix.frames(), size_t(kRate / 2));
    // The file runs on to 0.5 s although the tone ends at 0.25 s, so the silence after a clip is
    // recorded too.
    EXPECT_NEAR(soundEnd(mix.samples()), 0.25, 0.01);
}

TEST(AudioDevice, DeviceThatDoesNotOpenFallsBackToNull) {
    AudioDeviceOptions o;
    o.deviceName = "no such sound card";
    AudioDevice device(o);
    // A failed open does not surface as an error from the constructor; the caller learns of it by
    // asking which output it got.
    EXPECT_EQ(device.output(), AudioOutput::Null);
    EXPECT_STREQ(device.backendName(), "null");
    // The game goes on: sources work against the null back end.
    auto source = device.createSource();
    device.setClip(source, tone(440, 0.5f));
    device.play(source);
    EXPECT_TRUE(device.isPlaying(source));
    EXPECT_EQ(device.playLog().size(), 1u);

    AudioDeviceOptions bad;
    bad.output = AudioOutput::WavFile;
    // The parent folder does not exist, so the file cannot be created.
    bad.wavPath = "/nonexistent-folder/x.wav";
    EXPECT_EQ(AudioDevice(bad).output(), AudioOutput::Null);
}
