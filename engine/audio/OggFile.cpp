#include "engine/audio/OggFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/audio/AudioError.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace hunt {

namespace {

struct Closer {
    stb_vorbis* v;
    ~Closer() { stb_vorbis_close(v); }
};

// stb_vorbis fills a table shared by every decoder each time one opens, and reads it when one seeks
// (the length is found by seeking to the last page): opening is done by one thread at a time (the
// clip preparer's and the game's may both open recordings); decoding needs no lock.
std::mutex& openLock() {
    static std::mutex m;
    return m;
}

// Opens the stream and checks its headers against the limits.
stb_vorbis* open(std::span<const uint8_t> bytes, const std::string& source, OggFile::Info& info) {
    if (bytes.size() > OggFile::kMaxBytes)
        throw AudioError(source + ": larger than " + std::to_string(OggFile::kMaxBytes) + " bytes");
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw AudioError(source + ": too large");
    std::lock_guard lock(openLock());
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
    if (!v) throw AudioError(source + ": not an Ogg Vorbis file (error " + std::to_string(err) + ")");
    Closer closer{v};
    const stb_vorbis_info vi = stb_vorbis_get_info(v);
    const int channels = vi.channels;
    const int rate = static_cast<int>(vi.sample_rate);
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        throw AudioError(source + ": " + std::to_string(channels) + " channels, at most " +
                         std::to_string(AudioClip::kMaxChannels));
    if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate)
        throw AudioError(source + ": sample rate " + std::to_string(rate) + " out of range");
    const unsigned frames = stb_vorbis_stream_length_in_samples(v);
    if (frames > OggFile::kMaxSeconds * rate)
        throw AudioError(source + ": longer than " + std::to_string(static_cast<int>(OggFile::kMaxSeconds)) + " s");
    info = {channels, rate, frames};
    closer.v = nullptr;
    return v;
}

}  // namespace

OggFile::Info OggFile::probe(std::span<const uint8_t> bytes, const std::string& source) {
    Info info;
    stb_vorbis_close(open(bytes, source, info));
    return info;
}

AudioClip OggFile::parse(std::span<const uint8_t> bytes, const std::string& source) {
    Info info;
    stb_vorbis* v = open(bytes, source, info);
    Closer closer{v};
    const int channels = info.channels;
    const int rate = info.sampleRate;
    std::vector<float> samples;
    samples.reserve(info.frames * channels);
    float buffer[4096];
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(v, channels, buffer, 4096);
        if (got <= 0) break;
        samples.insert(samples.end(), buffer, buffer + static_cast<size_t>(got) * channels);
        if (samples.size() > static_cast<size_t>(kMaxSeconds * rate) * channels)
            throw AudioError(source + ": longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    }
    if (samples.empty()) throw AudioError(source + ": no sound in the file");
    return AudioClip(source, rate, channels, std::move(samples));
}

std::vector<uint8_t> OggFile::readBytes(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw AudioError(path + ": cannot be read");
    if (size > kMaxBytes) throw AudioError(path + ": larger than " + std::to_string(kMaxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.size() != size) throw AudioError(path + ": cannot be read");
    return bytes;
}

AudioClip OggFile::read(const std::string& path) {
    AudioClip clip = parse(readBytes(path), path);
    clip.setName(std::filesystem::path(path).stem().string());
    return clip;
}

}  // namespace hunt
