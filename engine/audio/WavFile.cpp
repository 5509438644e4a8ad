/*
 * Converts between WAV files and clips of float samples. Reading loads the whole file, walks its
 * RIFF chunks to find one format chunk and one data chunk after it, and decodes the samples only
 * when the walk has ended. Anything inconsistent or unsupported throws an AudioError that starts
 * with the source name. Writing hands the clip's samples to a WavWriter in one go.
 */
#include "engine/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioError.h"
#include "engine/core/FileRead.h"

namespace hunt {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// With this tag the real format is held in a GUID later in the format chunk.
constexpr uint16_t kFormatExtensible = 0xfffe;
// The tail shared by the KSDATAFORMAT_SUBTYPE GUIDs for PCM and IEEE float.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                   0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Bytes are joined lowest first, whatever the byte order of the host: 44 AC 00 00 in hex gives
// 44100. The casts come before the shifts so that a high top byte can't overflow an int.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Values of the format chunk. Once parse has accepted them, tag is PCM or float, since an
// extensible tag is replaced by its sub-format.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    uint32_t blockAlign = 0;
};

}  // namespace

AudioClip WavFile::read(const std::string& path) {
    std::string text, error;
    if (!readRegularFile(path, kMaxBytes, text, error))
        throw AudioError(path + ": cannot read the file: " + error);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    AudioClip clip = parse(bytes, path);
    // parse names the clip after its source, here the full path; this shortens "sounds/door.wav"
    // to "door".
    clip.setName(std::filesystem::path(path).stem().string());
    return clip;
}

AudioClip WavFile::parse(std::span<const uint8_t> bytes, const std::string& source) {
    auto fail = [&](const std::string& why) -> AudioError { return AudioError(source + ": " + why); };
    if (bytes.size() > kMaxBytes) throw fail("more than " + std::to_string(kMaxBytes) + " bytes");
    if (bytes.size() < 12) throw fail("too short to be a WAV file");
    const uint8_t* b = bytes.data();
    if (std::memcmp(b, "RIFF", 4) != 0) throw fail("not a RIFF file");
    if (std::memcmp(b + 8, "WAVE", 4) != 0) throw fail("RIFF file is not of type WAVE");
    // The size field leaves out the 8 bytes of tag and size before it. The sum is 64-bit so that a
    // huge field can't wrap and pass the check. Bytes after riffEnd are ignored.
    const uint64_t riffEnd = uint64_t(get32(b + 4)) + 8;
    if (riffEnd > bytes.size())
        throw fail("RIFF size says " + std::to_string(riffEnd) + " bytes but the file has " +
                   std::to_string(bytes.size()) + " (truncated)");

    Format fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
    uint64_t pos = 12;
    while (pos < riffEnd) {
        if (riffEnd - pos < 8) throw fail("broken chunk header at byte " + std::to_string(pos));
        std::string tag(reinterpret_cast<const char*>(b + pos), 4);
        const uint32_t size = get32(b + pos + 4);
        const uint64_t body = pos + 8;
        if (body + size > riffEnd) throw fail("chunk '" + tag + "' runs past the end of the file");
        const uint8_t* c = b + body;
        if (tag == "fmt ") {
            if (haveFmt) throw fail("two format chunks");
            if (size < 16) throw fail("format chunk is " + std::to_string(size) + " bytes, less than 16");
            haveFmt = true;
            fmt.tag = get16(c);
            fmt.channels = get16(c + 2);
            fmt.sampleRate = int(get32(c + 4));
            const uint32_t byteRate = get32(c + 8);
            fmt.blockAlign = get16(c + 12);
            fmt.bits = get16(c + 14);
            if (fmt.tag == kFormatExtensible) {
                if (size < 40 || get16(c + 16) < 22) throw fail("extensible format chunk is too short");
                if (get16(c + 18) != fmt.bits) throw fail("extensible format with padded samples is not supported");
                // The first two GUID bytes hold the format tag, low byte first, and the other 14
                // must match the shared tail. Storing the tag in fmt.tag lets the checks below
                // serve both kinds of header.
                const uint8_t* guid = c + 24;
                if (std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0 || guid[1] != 0)
                    throw fail("unknown extensible sub-format");
                fmt.tag = guid[0];
            }
            if (fmt.tag == kFormatPcm) {
                if (fmt.bits != 16) throw fail(std::to_string(fmt.bits) + "-bit PCM is not supported (16-bit only)");
            } else if (fmt.tag == kFormatFloat) {
                if (fmt.bits != 32) throw fail(std::to_string(fmt.bits) + "-bit float is not supported (32-bit only)");
            } else {
                throw fail("sample format " + std::to_string(fmt.tag) + " is not supported (PCM or float only)");
            }
            if (fmt.channels < 1 || fmt.channels > AudioClip::kMaxChannels)
                throw fail(std::to_string(fmt.channels) + " channels are not supported");
            if (fmt.sampleRate < AudioClip::kMinSampleRate || fmt.sampleRate > AudioClip::kMaxSampleRate)
                throw fail("sample rate " + std::to_string(fmt.sampleRate) + " is out of range");
            // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes, and at 44100 Hz the byte rate must
            // be 176400. Passing this check also means blockAlign isn't 0, which the modulo in the
            // data branch needs.
            if (fmt.blockAlign != uint32_t(fmt.channels * fmt.bits / 8))
                throw fail("block align " + std::to_string(fmt.blockAlign) + " does not match the channels and bits");
            if (byteRate != uint32_t(fmt.sampleRate) * fmt.blockAlign)
                throw fail("byte rate " + std::to_string(byteRate) + " does not match the sample rate and block align");
        } else if (tag == "data") {
            if (!haveFmt) throw fail("data chunk before the format chunk");
            if (data) throw fail("two data chunks");
            if (size % fmt.blockAlign != 0) throw fail("data size is not a whole number of frames");
            // Points into the caller's bytes without copying. It also marks that a data chunk was
            // seen, even one of size 0.
            data = c;
            dataBytes = size;
        }
        // Chunks are padded to an even size, and the pad byte isn't counted in size: a chunk of 5
        // bytes takes up 6. Chunks with other tags are skipped here too.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");

    // Counts the values of all channels together: 400 bytes of 16-bit stereo give 200 values, or
    // 100 frames.
    const size_t count = dataBytes / (fmt.bits / 8);
    std::vector<float> samples(count);
    if (fmt.tag == kFormatPcm) {
        // Dividing by 32767 maps the highest value to exactly 1; -32768 would land just below -1,
        // so it is clamped.
        for (size_t i = 0; i < count; ++i) samples[i] = std::max(-1.0f, float(int16_t(get16(data + 2 * i))) / 32767.0f);
    } else {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v = get32(data + 4 * i);
            float f;
            std::memcpy(&f, &v, 4);
            // A NaN or infinity would spread through later mixing and filtering. Finite values
            // beyond 1 are kept as they are.
            if (!std::isfinite(f)) throw fail("sample " + std::to_string(i) + " is not a finite number");
            samples[i] = f;
        }
    }
    return AudioClip(source, fmt.sampleRate, fmt.channels, std::move(samples));
}

void WavFile::write(const std::string& path, const AudioClip& clip, WavSampleFormat format) {
    // Checked before the writer is given the path and a channel count of 0.
    if (clip.channels() == 0) throw AudioError(path + ": cannot write an empty clip with no format");
    WavWriter w(path, clip.sampleRate(), clip.channels(), format);
    w.append(clip.samples().data(), clip.frames());
    w.close();
}

}  // namespace hunt
