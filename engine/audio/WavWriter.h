#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace hunt {

enum class WavSampleFormat { Pcm16, Float32 };

// Writes a WAV file as it goes: the header is written first with empty sizes and patched by
// close(), so a long recording never sits in memory. Samples are interleaved floats; PCM16 output
// clamps them to [-1, 1].
class WavWriter {
public:
    // Throws AudioError when the file cannot be created.
    WavWriter(const std::string& path, int sampleRate, int channels, WavSampleFormat format = WavSampleFormat::Pcm16);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void append(const float* samples, size_t frames);
    // Patches the sizes and closes the file; throws AudioError when writing failed.
    void close();

    size_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    void writeHeader(uint32_t dataBytes);

    std::string path_;
    std::FILE* file_ = nullptr;
    int sampleRate_;
    int channels_;
    WavSampleFormat format_;
    size_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace hunt
