// Streamed recordings: decoded a piece at a time as they play, sample for sample the whole decode,
// looping without a seam, and silent (with a log line) from where a recording turns out damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/OggFile.h"
#include "engine/core/Log.h"

using namespace hunt;

namespace {

const std::string kSounds = std::string(HUNT_SOURCE_DIR) + "/assets/sounds/";

std::shared_ptr<const std::vector<uint8_t>> bytesOf(const std::string& name) {
    return std::make_shared<const std::vector<uint8_t>>(OggFile::readBytes(kSounds + name + ".ogg"));
}

std::shared_ptr<const AudioClip> streamOf(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& name) {
    return std::make_shared<const AudioClip>(OggFile::stream(std::move(bytes), name));
}

AudioDeviceOptions loopback() {
    AudioDeviceOptions o;
    o.output = AudioOutput::Loopback;
    o.sampleRate = 48000;
    return o;
}

// The mix of one looping source of that clip over `frames` frames, rendered in uneven pieces.
std::vector<float> loopedMix(std::shared_ptr<const AudioClip> clip, size_t frames, float pitch) {
    AudioDevice device(loopback());
    EXPECT_EQ(device.output(), AudioOutput::Loopback);
    const AudioSourceId s = device.createSource();
    device.setLoop(s, true);
    device.setPitch(s, pitch);
    device.setClip(s, std::move(clip));
    device.play(s);
    std::vector<float> out;
    for (size_t step = 700; out.size() < frames * 2; step = step * 3 % 9001 + 500) {
        const std::vector<float> part = device.render(std::min(step, frames - out.size() / 2));
        out.insert(out.end(), part.begin(), part.end());
        device.update(0);
    }
    EXPECT_TRUE(device.isPlaying(s));
    return out;
}

// The recording with the capture pattern of a page about `at` of the way through overwritten: the
// decoder loses its way there.
std::vector<uint8_t> damagedAt(std::vector<uint8_t> bytes, double at) {
    size_t from = size_t(double(bytes.size()) * at);
    for (size_t i = from; i + 4 <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], "OggS", 4) == 0) {
            std::memcpy(&bytes[i], "Junk", 4);
            return bytes;
        }
    ADD_FAILURE() << "no page after " << from;
    return bytes;
}

}  // namespace

TEST(ClipStream, AStreamedRecordingReadsTheSamplesOfTheWholeDecodeInAnyPieces) {
    for (const char* name : {"call_zebra", "attack_lion"}) {
        SCOPED_TRACE(name);
        auto bytes = bytesOf(name);
        const AudioClip whole = OggFile::parse(*bytes, name);
        auto streamed = streamOf(bytes, name);
        ASSERT_TRUE(streamed->streamed());
        EXPECT_TRUE(streamed->samples().empty()) << "nothing is decoded up front";
        EXPECT_EQ(streamed->frames(), whole.frames());
        EXPECT_EQ(streamed->sampleRate(), whole.sampleRate());
        EXPECT_EQ(streamed->channels(), whole.channels());
        for (size_t piece : {size_t(1), size_t(777), ClipStreamPlay::kPieceFrames, size_t(100000)}) {
            const std::vector<float> read = test::samplesOf(*streamed, piece);
            ASSERT_EQ(read.size(), whole.samples().size()) << "pieces of " << piece;
            EXPECT_EQ(std::memcmp(read.data(), whole.samples().data(), read.size() * sizeof(float)), 0)
                << "pieces of " << piece;
        }
        EXPECT_EQ(streamed->peak(), whole.peak());
    }
}

// A looping play reads on from the start at the end, so the mixer hears the loop the whole clip
// gives it, sample for sample, at any pitch.
TEST(ClipStream, ALoopingStreamMixesAsTheWholeClipLoops) {
    auto bytes = bytesOf("call_zebra");  // 1.39 s at 48 kHz
    auto whole = std::make_shared<const AudioClip>(OggFile::parse(*bytes, "call_zebra"));
    auto streamed = streamOf(bytes, "call_zebra");
    for (float pitch : {1.0f, 0.6f, 2.5f}) {
        SCOPED_TRACE(pitch);
        const size_t frames = 48000 * 4;  // past the loop point at least once
        const std::vector<float> a = loopedMix(whole, frames, pitch), b = loopedMix(streamed, frames, pitch);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
        float late = 0;
        for (size_t i = a.size() - 48000; i < a.size(); ++i) late = std::max(late, std::fabs(b[i]));
        EXPECT_GT(late, 0.01f) << "still sounding after its loops";
    }
}

// Paused, resumed, stopped and played again, a streamed source sounds as the whole clip does.
TEST(ClipStream, AStreamedSourceHoldsResumesAndStartsOverAsAWholeOne) {
    auto bytes = bytesOf("attack_lion");
    auto run = [](std::shared_ptr<const AudioClip> clip) {
        AudioDevice device(loopback());
        const AudioSourceId s = device.createSource();
        device.setClip(s, std::move(clip));
        std::vector<float> out;
        auto render = [&](size_t frames) {
            const std::vector<float> part = device.render(frames);
            out.insert(out.end(), part.begin(), part.end());
            device.update(double(frames) / 48000);
        };
        device.play(s);
        render(14000);
        device.setPaused(true);
        render(9000);
        EXPECT_TRUE(device.isPlaying(s));
        device.setPaused(false);
        render(30000);
        device.stop(s);
        EXPECT_FALSE(device.isPlaying(s));
        render(5000);
        device.play(s);
        render(240000);  // to its end
        EXPECT_FALSE(device.isPlaying(s));
        return out;
    };
    const std::vector<float> whole = run(std::make_shared<const AudioClip>(OggFile::parse(*bytes, "attack_lion")));
    const std::vector<float> streamed = run(streamOf(bytes, "attack_lion"));
    ASSERT_EQ(whole.size(), streamed.size());
    EXPECT_EQ(std::memcmp(whole.data(), streamed.data(), whole.size() * sizeof(float)), 0);
}

// Damage found as a play reaches it: one log line naming the clip, silence from there, the source
// done; the headers were whole, so the clip loaded. Reading it directly stops at the damage too.
TEST(ClipStream, ARecordingDamagedMidStreamGoesSilentThereWithALogLine) {
    const auto good = bytesOf("attack_lion");  // 4.28 s, 44.1 kHz
    auto bytes = std::make_shared<const std::vector<uint8_t>>(damagedAt(*good, 0.5));
    auto clip = streamOf(bytes, "damaged_lion");
    const AudioClip whole = OggFile::parse(*good, "attack_lion");

    Log::takeRecent();
    Log::setQuiet(true);
    const std::vector<float> read = test::samplesOf(*clip);
    EXPECT_GT(read.size(), whole.samples().size() / 4);
    EXPECT_LT(read.size(), whole.samples().size());
    EXPECT_EQ(std::memcmp(read.data(), whole.samples().data(), read.size() * sizeof(float)), 0)
        << "what comes before the damage is the recording";

    AudioDevice device(loopback());
    const AudioSourceId s = device.createSource();
    device.setLoop(s, true);
    device.setClip(s, clip);
    device.play(s);
    std::vector<float> out;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const std::vector<float> part = device.render(800);
        out.insert(out.end(), part.begin(), part.end());
        device.update(1.0 / 60);
    }
    Log::setQuiet(false);
    EXPECT_FALSE(device.isPlaying(s)) << "a looping source that met damage is done";
    // Four seconds: the first is the recording, the last comes after the damage (near 2.1 s).
    float first = 0, last = 0;
    for (size_t i = 0; i < out.size() / 4; ++i) first = std::max(first, std::fabs(out[i]));
    for (size_t i = out.size() * 3 / 4; i < out.size(); ++i) last = std::max(last, std::fabs(out[i]));
    EXPECT_GT(first, 0.01f);
    EXPECT_EQ(last, 0.0f) << "silent from the damage on, not started over";
    int lines = 0;
    for (const std::string& line : Log::takeRecent())
        lines += line.find("damaged_lion") != std::string::npos && line.find("silent") != std::string::npos;
    EXPECT_EQ(lines, 2) << "one line for each play that reached the damage";
}
