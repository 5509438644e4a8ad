/*
 * Exercises WavFile by writing clips and reading them back, by parsing bytes edited in memory, and
 * by opening files that must be refused. The header tests start from goodWav, a small file the
 * writer itself produced, and overwrite chosen fields with set16 and set32, so a refusal can be
 * traced to a known change. Those edits use fixed offsets and hold only while the writer puts a
 * 44-byte header before the samples. Parsing takes a byte vector and a name, and that name must
 * turn up in the error text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/WavFile.h"

using namespace hunt;

namespace {

// Stores the low byte first, as RIFF fields are laid out, and drops bits above the sixteenth. The
// index is not checked, so at + 1 must lie inside the vector.
void set16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    set16(b, at, v & 0xffff);
    set16(b, at + 2, v >> 16);
}

// Binary mode keeps newline translation away from the sample bytes. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A valid 16-bit stereo file of 4 frames written by our writer, as bytes.
std::vector<uint8_t> goodWav(const test::ScratchDir& dir) {
    // Eight interleaved samples make 4 stereo frames, which is 16 data bytes at 16 bits. The
    // values differ, so a swapped or shifted sample would show.
    AudioClip clip("c", 8000, 2, {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f});
    WavFile::write(dir.file("good.wav"), clip);
    return fileBytes(dir.file("good.wav"));
}

}  // namespace

TEST(WavFile, RoundTripKeepsFormatAndSamples) {
    test::ScratchDir dir("roundtrip");
    struct Case {
        WavSampleFormat format;
        int channels;
        // 16-bit samples may be off by one quantisation step; floats must come back exactly.
        float tolerance;
    };
    for (const Case& c : {Case{WavSampleFormat::Pcm16, 1, 1.0f / 32767}, Case{WavSampleFormat::Pcm16, 2, 1.0f / 32767},
                          Case{WavSampleFormat::Float32, 1, 0.0f}, Case{WavSampleFormat::Float32, 2, 0.0f}}) {
        std::vector<float> samples;
        for (int i = 0; i < 301 * c.channels; ++i) samples.push_back(std::sin(float(i) * 0.37f) * 0.9f);
        // Both ends of the range are included because that is where scaling to 16 bits could
        // overflow or wrap.
        samples[0] = 1.0f;
        samples[1] = -1.0f;
        const AudioClip clip("tone", 22050, c.channels, samples);
        const std::string path = dir.file("tone.wav");
        WavFile::write(path, clip, c.format);
        const AudioClip back = WavFile::read(path);
        EXPECT_EQ(back.name(), "tone");
        EXPECT_EQ(back.sampleRate(), 22050);
        EXPECT_EQ(back.channels(), c.channels);
        ASSERT_EQ(back.samples().size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(back.samples()[i], samples[i], c.tolerance) << i;
        // Length counts frames, not samples: the stereo clip holds 602 samples but lasts as long
        // as the mono one.
        EXPECT_NEAR(back.lengthSeconds(), 301.0 / 22050, 1e-9);
    }
}

TEST(WavFile, ReadsAFileFromAnotherProgram) {
    // Float stereo with an 18-byte format chunk and a 'fact' chunk before the data.
    const AudioClip clip = WavFile::read(std::string(HUNT_TEST_FIXTURES) + "/float_stereo.wav");
    EXPECT_EQ(clip.sampleRate(), 22050);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frames(), 220u);
    EXPECT_NEAR(clip.peak(), 0.7114f, 1e-3f);  // as that program's own statistics report it
}

TEST(WavFile, ReadsExtensibleFormat) {
    test::ScratchDir dir("ext");
    std::vector<uint8_t> good = goodWav(dir);
    // Rebuild the header with a 40-byte extensible format chunk naming PCM.
    std::vector<uint8_t> b(good.begin(), good.begin() + 36);
    // The copied 36 bytes are the 12-byte RIFF header, the 8-byte chunk header and 16 bytes of
    // format. Adding 24 more makes the declared length 40.
    set32(b, 16, 40);
    set16(b, 20, 0xfffe);
    const uint8_t ext[24] = {22, 0, 16, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
    b.insert(b.end(), ext, ext + 24);
    b.insert(b.end(), good.begin() + 36, good.end());
    // The RIFF size leaves out its own first 8 bytes: 60 + 24 - 8 = 76. A stale value would
    // contradict the longer buffer.
    set32(b, 4, uint32_t(b.size() - 8));
    const AudioClip clip = WavFile::parse(b, "ext.wav");
    EXPECT_EQ(clip.channels(), 2);
    ASSERT_EQ(clip.frames(), 4u);
    // Sample 7 is the right channel of the last frame, so it is correct only if the data chunk was
    // found after the longer format chunk.
    EXPECT_NEAR(clip.samples()[7], -0.4f, 1e-4f);
}

TEST(WavFile, RefusesBadHeaders) {
    test::ScratchDir dir("bad");
    const std::vector<uint8_t> good = goodWav(dir);
    // Pins the layout that the offsets in the table below depend on.
    ASSERT_EQ(good.size(), 44u + 16u);
    ASSERT_NO_THROW(WavFile::parse(good, "good.wav"));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        // Some rows break several rules at once: 24-bit stereo would also need a block align of 6,
        // not 4. The expected text therefore fixes which check answers first.
        const char* message;
    };
    // Most rows change one field and leave the rest consistent with the old layout. The partial
    // frame row needs three edits: 14 data bytes at 4 per frame are 3.5 frames, and the buffer and
    // RIFF size shrink along with them so that the truncation checks have nothing to report.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "too short"},
        {"not RIFF", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }, "not a RIFF file"},
        {"not WAVE", [](auto& b) { std::memcpy(b.data() + 8, "AVI ", 4); }, "not of type WAVE"},
        {"truncated", [](auto& b) { b.resize(b.size() - 4); }, "truncated"},
        {"chunk past end", [](auto& b) { set32(b, 40, 1000); }, "runs past the end"},
        {"fmt too short", [](auto& b) { set32(b, 16, 14); }, "less than 16"},
        {"unknown format", [](auto& b) { set16(b, 20, 2); }, "sample format 2"},
        {"24-bit PCM", [](auto& b) { set16(b, 34, 24); }, "24-bit PCM"},
        {"16-bit float", [](auto& b) { set16(b, 20, 3); }, "16-bit float"},
        {"no channels", [](auto& b) { set16(b, 22, 0); }, "0 channels"},
        {"six channels", [](auto& b) { set16(b, 22, 6); }, "6 channels"},
        {"rate too high", [](auto& b) { set32(b, 24, 1000000); }, "sample rate"},
        {"rate zero", [](auto& b) { set32(b, 24, 0); }, "sample rate"},
        {"block align", [](auto& b) { set16(b, 32, 2); }, "block align"},
        {"byte rate", [](auto& b) { set32(b, 28, 12345); }, "byte rate"},
        {"partial frame", [](auto& b) { set32(b, 40, 14); b.resize(b.size() - 2); set32(b, 4, uint32_t(b.size() - 8)); }, "whole number of frames"},
        {"no data chunk", [](auto& b) { std::memcpy(b.data() + 36, "junk", 4); }, "no data chunk"},
        {"no fmt chunk", [](auto& b) { std::memcpy(b.data() + 12, "junk", 4); }, "data chunk before the format"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> b = good;
        c.damage(b);
        // Caught by hand because the message is examined too; another exception type would escape
        // and fail the test.
        try {
            WavFile::parse(b, "bad.wav");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const AudioError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("bad.wav"), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        }
    }
}

TEST(WavFile, RefusesNonFiniteFloatsAndOversizedFiles) {
    test::ScratchDir dir("limits");
    const std::string path = dir.file("nan.wav");
    WavFile::write(path, AudioClip("n", 8000, 1, {0.0f, 0.5f}), WavSampleFormat::Float32);
    std::vector<uint8_t> b = fileBytes(path);
    // Offset 48 is the 44-byte header plus one 4-byte float. Only the copy in memory changes, so
    // the file on disk stays valid for the copy made below.
    set32(b, 48, 0x7fc00000);  // second sample: NaN
    EXPECT_THROW(WavFile::parse(b, "nan.wav"), AudioError);

    const std::string big = dir.file("big.wav");
    std::filesystem::copy_file(path, big);
    // One byte over the limit is the smallest size to refuse. The message is checked for the
    // limit, so a complaint about the contents would not pass.
    std::filesystem::resize_file(big, WavFile::kMaxBytes + 1);
    try {
        WavFile::read(big);
        ADD_FAILURE() << "oversized file accepted";
    } catch (const AudioError& e) {
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
    EXPECT_THROW(WavFile::read(dir.file("missing.wav")), AudioError);
}
