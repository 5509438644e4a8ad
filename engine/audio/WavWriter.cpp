/*
 * Streams interleaved float samples into a WAV file on disk. The constructor opens the file and
 * writes a header with zero sizes, append() converts each block and adds it at the end, and
 * close() goes back to the start and rewrites the header with the real sizes. A short write only
 * sets failed_; the error surfaces when close() throws.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"

namespace hunt {

namespace {

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order: 0x1234
// becomes 34 12.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

WavWriter::WavWriter(const std::string& path, int sampleRate, int channels, WavSampleFormat format)
    : path_(path), sampleRate_(sampleRate), channels_(channels), format_(format) {
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate || channels < 1 ||
        channels > 8)
        throw AudioError(path + ": cannot write a WAV file with " + std::to_string(channels) + " channels at " +
                         std::to_string(sampleRate) + " Hz");
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw AudioError(path + ": cannot create the file: " + std::strerror(errno));
    writeHeader(0);
}

WavWriter::~WavWriter() {
    try {
        close();
    } catch (const AudioError&) {
        // Nothing more can be done from a destructor; close() callers see the error.
    }
}

// Must run at file offset 0 and fill the same 44 bytes each time, because close() overwrites the
// first header in place and the samples start right behind it.
void WavWriter::writeHeader(uint32_t dataBytes) {
    const uint32_t bytesPerSample = format_ == WavSampleFormat::Pcm16 ? 2 : 4;
    const uint32_t blockAlign = bytesPerSample * uint32_t(channels_);
    std::vector<uint8_t> h;
    putTag(h, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
    put32(h, 36 + dataBytes);
    putTag(h, "WAVE");
    putTag(h, "fmt ");
    put32(h, 16);
    put16(h, format_ == WavSampleFormat::Pcm16 ? 1 : 3);
    put16(h, uint32_t(channels_));
    put32(h, uint32_t(sampleRate_));
    put32(h, uint32_t(sampleRate_) * blockAlign);
    put16(h, blockAlign);
    put16(h, bytesPerSample * 8);
    putTag(h, "data");
    put32(h, dataBytes);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) failed_ = true;
}

void WavWriter::append(const float* samples, size_t frames) {
    if (!file_ || frames == 0) return;
    const size_t count = frames * size_t(channels_);
    std::vector<uint8_t> bytes;
    if (format_ == WavSampleFormat::Pcm16) {
        bytes.reserve(count * 2);
        for (size_t i = 0; i < count; ++i) {
            float s = std::clamp(samples[i], -1.0f, 1.0f);
            // 0.5 gives 16383.5, which rounds away from zero to 16384. Full scale is 32767 on both
            // sides, so -32768 is not produced.
            auto v = int16_t(std::lround(s * 32767.0f));
            put16(bytes, uint16_t(v));
        }
    } else {
        bytes.reserve(count * 4);
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, &samples[i], 4);
            put32(bytes, v);
        }
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    frames_ += frames;
}

void WavWriter::close() {
    if (!file_) return;
    const uint64_t dataBytes = uint64_t(frames_) * uint64_t(channels_) * (format_ == WavSampleFormat::Pcm16 ? 2 : 4);
    // The size fields hold 32 bits, so a longer recording gets a capped size in its header and
    // close() throws.
    if (dataBytes > 0xffffffffull - 36) failed_ = true;
    if (std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
    writeHeader(uint32_t(std::min<uint64_t>(dataBytes, 0xffffffffull - 36)));
    if (std::fclose(file_) != 0) failed_ = true;
    // Cleared before the throw, so that a later close() from the destructor returns at once.
    file_ = nullptr;
    if (failed_) throw AudioError(path_ + ": writing the WAV file failed");
}

}  // namespace hunt
